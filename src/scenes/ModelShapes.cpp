/*
 * Turns a box description into six face objects, each carrying a body part that knows its size,
 * its place in the texture and which tile template to use. Frames works out position, axes and net
 * rectangle per face in box pixels, and BuildBoxFaces scales these to world units and fills in the
 * parts. The templates are closures that create one tile per call, so UseGameShading has to fill
 * the options before BuildBoxFaces copies them into the parts. Grid overlays are optional children
 * of the faces.
 */
#include "scenes/ModelShapes.h"

#include <memory>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "core/Pixel.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"

namespace Scenes {

namespace {

struct FaceFrame {
    const char* face;
    glm::vec3 origin;  // centre of tile [0, 0], box pixels
    glm::vec3 right;   // texture x
    glm::vec3 up;      // texture y
    int rectX, rectTop, width, height;
};

// Local z of a face points into the box; its tiles face outwards along -z.
glm::quat FaceRotation(const FaceFrame& f) {
    // The cross product makes the three axes right-handed, which a rotation needs. For the back
    // face, -X cross Y gives -Z, and that points into the box from z = d.
    glm::vec3 inward = glm::cross(f.right, f.up);
    return glm::quat_cast(glm::mat3(f.right, f.up, inward));
}

// Origins sit half a pixel in from the face's edges because they mark a tile's centre. A box with
// w = h = d = 8 at net corner (0, 0) gets its back face at origin (7.5, 0.5, 8), with its
// rectangle starting at (24, 8).
std::vector<FaceFrame> Frames(const BoxNet& n) {
    const float w = float(n.w), h = float(n.h), d = float(n.d);
    const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    return {
        {"front", {0.5f, 0.5f, 0.0f}, X, Y, n.u + n.d, n.v + n.d, n.w, n.h},
        {"back", {w - 0.5f, 0.5f, d}, -X, Y, n.u + 2 * n.d + n.w, n.v + n.d, n.w, n.h},
        {"right", {0.0f, 0.5f, d - 0.5f}, -Z, Y, n.u, n.v + n.d, n.d, n.h},
        {"left", {w, 0.5f, 0.5f}, Z, Y, n.u + n.d + n.w, n.v + n.d, n.d, n.h},
        {"top", {0.5f, h, 0.5f}, X, Z, n.u + n.d, n.v, n.w, n.d},
        {"bottom", {0.5f, 0.0f, d - 0.5f}, X, -Z, n.u + n.d + n.w, n.v, n.w, n.d},
    };
}

// One quad over the face, just outside it, with a uv unit per tile: the grid-lines shading draws
// the tile borders on it, crisp at any angle and zoom. It reaches half a line past the face's
// edges so that the outer borders are whole.
std::shared_ptr<Engine::Mesh> GridMesh(int width, int height) {
    // Negative is outwards here, since a face's local z points into the box; a positive lift would
    // put the lines behind the tiles.
    constexpr float kLift = -0.002f;
    constexpr float kMargin = 0.04f;  // tiles
    const float left = -0.5f * kPixel, bottom = -0.5f * kPixel;
    const float w = float(width), h = float(height);
    const glm::vec2 uv0{-kMargin, -kMargin}, uv1{w + kMargin, h + kMargin};
    // The face's origin is the centre of its first tile, so uv 0 lies half a tile before it. For a
    // width of 8, uv x runs from -0.04 to 8.04 and local x from -0.108 to 1.508.
    auto at = [&](glm::vec2 uv) { return glm::vec3(left + kPixel * uv.x, bottom + kPixel * uv.y, kLift); };
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "Grid";
    (void)mesh->SetVertices({at(uv0), at({uv0.x, uv1.y}), at(uv1), at({uv1.x, uv0.y})});
    (void)mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    (void)mesh->SetUV({uv0, {uv0.x, uv1.y}, uv1, {uv1.x, uv0.y}});
    return mesh;
}

}  // namespace

std::shared_ptr<Engine::Material> MakeGridMaterial() {
    auto material = std::make_shared<Engine::Material>("grid", Engine::Material::Shading::GridLines);
    material->color = Engine::Color(0.05f, 0.06f, 0.08f, 0.55f);
    return material;
}

void BuildBoxFaces(Engine::Runtime& runtime, Engine::Transform& box, const BoxNet& net, const FaceOptions& options) {
    for (const FaceFrame& frame : Frames(net)) {
        std::string name = std::string(net.name) + "." + frame.face;
        Engine::SceneObject& faceObject = runtime.CreateObject(name, &box);
        faceObject.transform().SetLocalPosition(frame.origin * kPixel);
        faceObject.transform().SetLocalRotation(FaceRotation(frame));
        auto& part = faceObject.AddComponent<Main::View::BodyPart>();
        part.name = name;
        part.modelName = options.model;
        part.itemindex = options.itemindex;
        part.width = frame.width;
        part.height = frame.height;
        part.skinX = frame.rectX;
        // The net counts rows down from the top while skinY counts up from the bottom. With a
        // texture height of 64, a face at row 8 that is 8 high gets 64 - 8 - 8 = 48.
        part.skinY = options.textureHeight - frame.rectTop - frame.height;
        // The string_view makes this compare characters; two plain char pointers would compare
        // addresses.
        bool side = frame.face == std::string_view("right") || frame.face == std::string_view("left");
        bool under = frame.face == std::string_view("bottom");
        part.pixelTemplate = side ? options.sideTemplate : under ? options.bottomTemplate : options.litTemplate;
        part.isClothing = options.isClothing;
        part.model = options.source;
        if (options.grids && options.gridMaterial) {
            Engine::SceneObject& grid = runtime.CreateObject(name + ".grid", &faceObject.transform());
            grid.AddComponent<Engine::MeshRenderer>(GridMesh(frame.width, frame.height), options.gridMaterial);
            options.grids->push_back(&grid);
        }
    }
}

Main::View::PixelTemplate MakePixelTemplate(Engine::Runtime& runtime, float shade) {
    auto mesh = Engine::Mesh::Quad();
    auto material = std::make_shared<Engine::Material>("tiles", Engine::Material::Shading::VertexColor);
    material->color = Engine::Color(shade, shade, shade, 1.0f);
    // The closure shares ownership of one mesh and one material, so they live as long as a copy of
    // the template does. The runtime is held by reference and must outlive the template.
    return [&runtime, mesh, material](Engine::Transform& parent) -> Main::View::Pixel& {
        Engine::SceneObject& tile = runtime.CreateObject("Pixel", &parent);
        tile.tag = "Pixel";
        tile.AddComponent<Engine::MeshRenderer>(mesh, material);
        tile.AddComponent<Engine::BoxCollider>(glm::vec3(0.0f), glm::vec3(1.0f, 1.0f, 0.0f));
        return tile.AddComponent<Main::View::Pixel>();
    };
}

void UseGameShading(Engine::Runtime& runtime, FaceOptions& options) {
    options.litTemplate = MakePixelTemplate(runtime, 1.0f);
    options.sideTemplate = MakePixelTemplate(runtime, 0.82f);
    options.bottomTemplate = MakePixelTemplate(runtime, 0.68f);
}

}  // namespace Scenes
