#include "scenes/CollectionModels.h"

#include <cmath>
#include <vector>

#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Runtime.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "scenes/ModelShapes.h"
#include "screens/LoadTextureOnModel.h"
#include "screens/ModelTurntable.h"

namespace Scenes {

namespace {

struct Face {
    bool lit;
    glm::vec3 start;  // corner of texel [0, 0], box pixels
    glm::vec3 right;  // texture x
    glm::vec3 up;     // texture y
    int rectX, rectTop, width, height;
};

std::vector<Face> Faces(glm::ivec3 s, glm::ivec2 n) {
    const float w = float(s.x), h = float(s.y), d = float(s.z);
    const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    return {
        {true, {0, 0, 0}, X, Y, n.x + s.z, n.y + s.z, s.x, s.y},             // front
        {true, {w, 0, d}, -X, Y, n.x + 2 * s.z + s.x, n.y + s.z, s.x, s.y},  // back
        {true, {0, h, 0}, X, Z, n.x + s.z, n.y, s.x, s.z},                   // top
        {false, {0, 0, d}, -Z, Y, n.x, n.y + s.z, s.z, s.y},                 // right
        {false, {w, 0, 0}, Z, Y, n.x + s.z + s.x, n.y + s.z, s.z, s.y},      // left
        {false, {0, 0, d}, X, -Z, n.x + s.z + s.x, n.y, s.x, s.z},           // bottom
    };
}

constexpr float kCapeShade = 0.78f;  // the sides and the bottom, as the editor's tiles are lit
constexpr float kSpreadDegrees = 10.0f;

}  // namespace

void AddBoxFaces(Engine::Mesh& mesh, glm::ivec3 size, glm::ivec2 net, glm::ivec2 textureSize, glm::vec3 minCorner,
                 float pixel, bool lit, bool mirrorX, float spreadDegrees) {
    std::vector<glm::vec3> vertices = mesh.vertices();
    std::vector<glm::vec2> uvs = mesh.uv();
    std::vector<uint32_t> triangles = mesh.triangles();
    // The wing hangs from its top inner corner, its lower end swung outwards.
    const float spread = glm::radians(spreadDegrees);
    const float pivotY = minCorner.y + float(size.y);
    auto place = [&](glm::vec3 p) {
        float x = p.x * std::cos(spread) - (p.y - pivotY) * std::sin(spread);
        float y = p.x * std::sin(spread) + (p.y - pivotY) * std::cos(spread) + pivotY;
        return glm::vec3(mirrorX ? -x : x, y, p.z) * pixel;
    };
    for (const Face& face : Faces(size, net)) {
        if (face.lit != lit) continue;
        auto base = uint32_t(vertices.size());
        const float texelBottom = float(textureSize.y - face.rectTop - face.height);
        for (auto [i, j] : {std::pair{0, 0}, {0, face.height}, {face.width, face.height}, {face.width, 0}}) {
            glm::vec3 corner = minCorner + face.start + face.right * float(i) + face.up * float(j);
            vertices.push_back(place(corner));
            uvs.push_back(
                {float(face.rectX + i) / float(textureSize.x), (texelBottom + float(j)) / float(textureSize.y)});
        }
        // The face is seen from outside: there its corners run clockwise (no culling, but kept right).
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    (void)mesh.SetTriangles({});
    (void)mesh.SetVertices(std::move(vertices));
    (void)mesh.SetUV(std::move(uvs));
    (void)mesh.SetTriangles(std::move(triangles));
}

Main::View::LoadTextureOnModel& BuildDesignModel(Engine::Runtime& runtime, Engine::Transform& parent,
                                                 const std::string& name, Engine::Camera* eye) {
    Engine::SceneObject& object = runtime.CreateObject(name, &parent);
    auto& model = object.AddComponent<Main::View::LoadTextureOnModel>();
    model.eye = eye;
    object.AddComponent<Main::View::ModelTurntable>();

    const glm::ivec2 picture{64, 32};
    for (bool lit : {true, false}) {
        auto mesh = std::make_shared<Engine::Mesh>();
        mesh->name = lit ? "designLit" : "designShade";
        // The cape, centred, outer face (the net's front) towards -z.
        AddBoxFaces(*mesh, {10, 16, 1}, {0, 0}, picture, {-5.0f, -8.0f, -0.5f}, kPixel, lit);
        // The wings behind it, outer faces (the net's back) towards +z.
        for (bool mirror : {false, true}) {
            AddBoxFaces(*mesh, {10, 20, 2}, {22, 0}, picture, {0.0f, -10.0f, 1.0f}, kPixel, lit, mirror,
                        kSpreadDegrees);
        }
        Engine::SceneObject& piece = runtime.CreateObject(lit ? "lit" : "shade", &object.transform());
        auto material = std::make_shared<Engine::Material>(name, Engine::Material::Shading::Textured);
        float shade = lit ? 1.0f : kCapeShade;
        material->color = Engine::Color(shade, shade, shade, 1.0f);
        piece.AddComponent<Engine::MeshRenderer>(std::move(mesh), std::move(material));
        // The hit area: the whole stand, turning with it.
        if (lit)
            piece.AddComponent<Engine::BoxCollider>(glm::vec3(0.0f, 0.0f, 1.0f) * kPixel,
                                                    glm::vec3(26.0f, 22.0f, 6.0f) * kPixel);
        piece.SetActive(false);
        model.cape.push_back(&piece);
    }
    return model;
}

}  // namespace Scenes
