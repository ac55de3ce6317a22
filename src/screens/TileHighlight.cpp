/*
 * Builds one ring-shaped object up front and moves it from tile to tile by making it a child of
 * the tile to mark. Show() does work only when the tile changes, with `current` holding the tile
 * marked now, or null while the ring is hidden.
 */
#include "screens/TileHighlight.h"

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/Pixel.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"

namespace Main::View {

namespace {

// A square ring around the unit tile (which spans -0.5..0.5 and shows towards -z), lifted off it
// towards the viewer so it never fights with the tile's surface.
std::shared_ptr<Engine::Mesh> FrameMesh() {
    // The ring is 0.2 wide: 0.08 lies over the tile's rim (0.42 to 0.5) and 0.12 sticks out beyond
    // it.
    constexpr float outer = 0.62f, inner = 0.42f, lift = -0.06f;
    std::vector<glm::vec3> corners;
    std::vector<uint32_t> triangles;
    // The lower and upper bars take the full width, and the side bars fill only the height between
    // them, so no two bars overlap at the corners.
    const glm::vec2 bars[4][2] = {{{-outer, -outer}, {outer, -inner}},
                                  {{-outer, inner}, {outer, outer}},
                                  {{-outer, -inner}, {-inner, inner}},
                                  {{inner, -inner}, {outer, inner}}};
    for (const auto& bar : bars) {
        // Taken before the bar's four corners are added, so the second bar starts at 4 and its
        // triangles are 4, 7, 6 and 4, 6, 5. Both triangles wind the same way, with their
        // right-hand normal towards -z, where the tile shows.
        auto first = uint32_t(corners.size());
        corners.push_back({bar[0].x, bar[0].y, lift});
        corners.push_back({bar[1].x, bar[0].y, lift});
        corners.push_back({bar[1].x, bar[1].y, lift});
        corners.push_back({bar[0].x, bar[1].y, lift});
        for (uint32_t k : {0u, 3u, 2u, 0u, 2u, 1u}) triangles.push_back(first + k);
    }
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "TexelFrame";
    (void)mesh->SetVertices(std::move(corners));
    (void)mesh->SetTriangles(std::move(triangles));
    return mesh;
}


}  // namespace

TileHighlight::TileHighlight(Engine::Runtime& runtime, Engine::Color color) {
    mark = &runtime.CreateObject("TexelHighlight");
    auto material = std::make_shared<Engine::Material>("texelHighlight", Engine::Material::Shading::Color);
    material->color = color;
    mark->AddComponent<Engine::MeshRenderer>(FrameMesh(), material);
    // Hidden from the start, to agree with `current` being null; Show(nullptr) relies on that and
    // returns early.
    mark->SetActive(false);
}

void TileHighlight::Show(Pixel* tile) {
    // Must come before the comparison with `current`: a marked tile that has since been hidden
    // then counts as none, and the ring goes away.
    if (tile && !tile->gameObject().ActiveInHierarchy()) tile = nullptr;
    if (tile == current) return;
    current = tile;
    if (!tile) {
        mark->SetActive(false);
        return;
    }
    Engine::Transform& frame = mark->transform();
    frame.SetParent(&tile->transform(), false);
    // Cleared on every move, so the ring sits centred on the new tile and takes its turn and size
    // from it.
    frame.SetLocalPosition(glm::vec3(0.0f));
    frame.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    frame.SetLocalScale(glm::vec3(1.0f));
    mark->SetActive(true);
}

}  // namespace Main::View
