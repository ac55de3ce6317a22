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
    glm::vec3 inward = glm::cross(f.right, f.up);
    return glm::quat_cast(glm::mat3(f.right, f.up, inward));
}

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

// Thin dark lines on the tile borders, just outside the face.
std::shared_ptr<Engine::Mesh> GridMesh(int width, int height) {
    constexpr float kHalfLine = 0.006f;
    constexpr float kLift = -0.004f;
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> triangles;
    auto addQuad = [&](glm::vec2 a, glm::vec2 b) {
        auto base = uint32_t(vertices.size());
        vertices.insert(vertices.end(), {{a.x, a.y, kLift}, {a.x, b.y, kLift}, {b.x, b.y, kLift}, {b.x, a.y, kLift}});
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    const float left = -0.5f * kPixel, bottom = -0.5f * kPixel;
    const float right = left + kPixel * float(width), top = bottom + kPixel * float(height);
    for (int k = 0; k <= width; ++k) {
        float x = left + kPixel * float(k);
        addQuad({x - kHalfLine, bottom}, {x + kHalfLine, top});
    }
    for (int k = 0; k <= height; ++k) {
        float y = bottom + kPixel * float(k);
        addQuad({left, y - kHalfLine}, {right, y + kHalfLine});
    }
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "Grid";
    (void)mesh->SetVertices(std::move(vertices));
    (void)mesh->SetTriangles(std::move(triangles));
    return mesh;
}

}  // namespace

std::shared_ptr<Engine::Material> MakeGridMaterial() {
    auto material = std::make_shared<Engine::Material>("grid", Engine::Material::Shading::Color);
    material->color = Engine::Color(0.05f, 0.06f, 0.08f, 0.45f);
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
        part.skinY = options.textureHeight - frame.rectTop - frame.height;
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
