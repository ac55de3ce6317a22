/*
 * Keeps a grid of tiles whose colours live in their meshes, and changes them in two ways: Recolor
 * moves the whole grid along the palette, and Update paints the tile under a held mouse button.
 * Both reach tiles through TileAt, which answers null for a missing one. The scene builder must
 * fill the public fields first.
 */
#include "scenes/DemoBoard.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/AudioSource.h"
#include "engine/ui/EventSystem.h"

namespace {

// Eight hex digits and the closing zero need 9 of the 10 characters. Opaque red gives "FF0000FF".
std::string Hex(Engine::Color color) {
    Engine::Color32 c = color.ToColor32();
    char text[10];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return text;
}

}  // namespace

void DemoBoard::Awake() {
    if (auto registered =
            runtime().GetService<Engine::OperationRegistry>().Register("DemoBoard.Recolor", *this, &DemoBoard::Recolor);
        !registered) {
        Engine::Log::Error("{}", registered.error().message);
    }
}

// The column check is needed besides the index check: in a board 4 wide, [4, 0] would otherwise
// give index 4, which is tile [0, 1].
Engine::MeshRenderer* DemoBoard::TileAt(int i, int j) const {
    if (i < 0 || j < 0 || i >= columns || j >= rows) return nullptr;
    size_t index = size_t(j) * size_t(columns) + size_t(i);
    return index < tiles.size() ? tiles[index] : nullptr;
}

// Tiles on one diagonal share a colour. With 8 colours and shift 2, tile [3, 4] gets 9 % 8 = 1.
// The empty check also prevents a division by zero.
Engine::Color DemoBoard::BaseColor(int i, int j) const {
    if (palette.empty()) return Engine::Color::White();
    return palette[size_t(i + j + shift) % palette.size()];
}

// One vertex speaks for the tile, because SetAllColors gives them all the same colour.
Engine::Color DemoBoard::TileColor(int i, int j) const {
    Engine::MeshRenderer* tile = TileAt(i, j);
    if (!tile || !tile->mesh || tile->mesh->colors().empty()) return Engine::Color::Clear();
    return tile->mesh->colors().front();
}

// The shift must grow before BaseColor is asked. Painted tiles lose their paint.
void DemoBoard::Recolor() {
    ++shift;
    ++recolors;
    if (audioSource) audioSource->PlayOneShot(clickSound);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            if (Engine::MeshRenderer* tile = TileAt(i, j)) tile->MakeMeshUnique().SetAllColors(BaseColor(i, j));
        }
    }
}

// Update calls this in every frame while the button is held, so a tile that already has the colour
// is left alone and not counted again.
void DemoBoard::Paint(int i, int j) {
    Engine::MeshRenderer* tile = TileAt(i, j);
    if (!tile || TileColor(i, j) == paintColor) return;
    tile->MakeMeshUnique().SetAllColors(paintColor);
    ++painted;
}

std::optional<glm::vec3> DemoBoard::TileWorldCenter(int i, int j) const {
    Engine::MeshRenderer* tile = TileAt(i, j);
    if (!tile) return std::nullopt;
    return tile->transform().position();
}

void DemoBoard::Update() {
    Engine::Input& input = runtime().GetService<Engine::Input>();
    // Tests for held, not just pressed, so dragging paints a trail.
    if (!input.GetMouseButton(0)) return;
    if (runtime().GetService<Engine::EventSystem>().IsPointerOverUIObject()) return;
    Engine::Camera* camera = Engine::Camera::Main(runtime());
    if (!camera) return;
    auto hit = Engine::Physics::Raycast(runtime(), camera->ScreenPointToRay(input.mousePosition()));
    if (!hit || hit->tag() != "Pixel") return;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            if (TileAt(i, j) && &TileAt(i, j)->gameObject() == hit->gameObject) {
                Paint(i, j);
                return;
            }
        }
    }
}

// Row j = 0 comes first, which BuildBoard places lowest.
void DemoBoard::AddToDump(nlohmann::json& state) const {
    nlohmann::json rowsJson = nlohmann::json::array();
    for (int j = 0; j < rows; ++j) {
        nlohmann::json row = nlohmann::json::array();
        for (int i = 0; i < columns; ++i) row.push_back(Hex(TileColor(i, j)));
        rowsJson.push_back(std::move(row));
    }
    state["demo"] = {{"columns", columns},   {"rows", rows},       {"tiles", std::move(rowsJson)},
                     {"recolors", recolors}, {"painted", painted}, {"paintColor", Hex(paintColor)}};
}
