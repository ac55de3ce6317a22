/*
 * Builds the stand on which a collection design is shown: a cape box and two wing boxes textured
 * from one picture. BuildDesignModel splits their faces by brightness into two meshes, adding the
 * boxes to each through AddBoxFaces, and hands both pieces to the model component. The pieces
 * start hidden and are switched through that component's list.
 */
#include "scenes/CollectionModels.h"

#include <cmath>
#include <vector>

#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Runtime.h"
#include "engine/gfx/BoxMesh.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "scenes/ModelShapes.h"
#include "screens/LoadTextureOnModel.h"
#include "screens/ModelTurntable.h"

namespace Scenes {

namespace {

constexpr float kCapeShade = 0.78f;  // the sides and the bottom, as the editor's tiles are lit
// How far each wing is turned outwards; the mirrored wing opens to the other side.
constexpr float kSpreadDegrees = 10.0f;

}  // namespace

// The box is collected field by field for AddTexturedBox, which appends to the mesh, so several
// calls can fill the same mesh.
void AddBoxFaces(Engine::Mesh& mesh, glm::ivec3 size, glm::ivec2 net, glm::ivec2 textureSize, glm::vec3 minCorner,
                 float pixel, bool lit, bool mirrorX, float spreadDegrees) {
    Engine::TexturedBox box;
    box.size = size;
    box.net = net;
    box.textureSize = textureSize;
    box.minCorner = minCorner;
    box.pixel = pixel;
    box.mirrorX = mirrorX;
    box.spreadDegrees = spreadDegrees;
    box.faces = lit ? Engine::TexturedBox::Faces::Lit : Engine::TexturedBox::Faces::Shaded;
    Engine::AddTexturedBox(mesh, box);
}

Main::View::LoadTextureOnModel& BuildDesignModel(Engine::Runtime& runtime, Engine::Transform& parent,
                                                 const std::string& name, Engine::Camera* eye) {
    Engine::SceneObject& object = runtime.CreateObject(name, &parent);
    auto& model = object.AddComponent<Main::View::LoadTextureOnModel>();
    model.eye = eye;
    object.AddComponent<Main::View::ModelTurntable>();

    const glm::ivec2 picture{64, 32};
    // A material has one colour, so the bright and the darker faces need a mesh and a material
    // each. Both passes must add the same boxes, or a box would lack some of its sides.
    for (bool lit : {true, false}) {
        auto mesh = std::make_shared<Engine::Mesh>();
        mesh->name = lit ? "designLit" : "designShade";
        // The cape, centred, outer face (the net's front) towards -z.
        AddBoxFaces(*mesh, {10, 16, 1}, {0, 0}, picture, {-5.0f, -8.0f, -0.5f}, kPixel, lit);
        // The wings behind it, outer faces (the net's back) towards +z.
        for (bool mirror : {false, true}) {
            // The wing is 10 wide from x = 0 to 10, so its mirror image covers -10 to 0 and the
            // two meet in the middle. In depth they run from 1 to 3, clear of the cape, which ends
            // at 0.5.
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
        // Hiding the lit piece also takes the hit area with it, so a model without a picture can't
        // be tapped.
        piece.SetActive(false);
        model.cape.push_back(&piece);
    }
    return model;
}

}  // namespace Scenes
