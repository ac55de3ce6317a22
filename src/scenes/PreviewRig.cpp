#include "scenes/PreviewRig.h"

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/BoxMesh.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "scenes/ModelShapes.h"
#include "scenes/PreviewClips.h"
#include "storage/CharacterMainStorage.h"
#include "storage/PreviewWear.h"

namespace Scenes {

namespace {

using Engine::SceneObject;
using Engine::TexturedBox;
using Engine::Transform;

glm::vec3 Px(float x, float y, float z) { return glm::vec3(x, y, z) * kPixel; }

// The game's light: the sides and the bottom darker, as the editor's tiles.
TexturedBox Box(glm::ivec3 size, glm::ivec2 net, int textureHeight, glm::vec3 minCorner, float inflate = 0.0f,
                bool mirror = false) {
    TexturedBox box;
    box.size = size;
    box.net = net;
    box.textureSize = {64, textureHeight};
    box.minCorner = minCorner;
    box.pixel = kPixel;
    box.inflate = inflate;
    box.mirrorX = mirror;
    box.sideShade = Engine::Color(0.82f, 0.82f, 0.82f, 1.0f);
    box.bottomShade = Engine::Color(0.68f, 0.68f, 0.68f, 1.0f);
    return box;
}

SceneObject& Child(Engine::Runtime& runtime, const std::string& name, Transform& parent, glm::vec3 position = {}) {
    SceneObject& object = runtime.CreateObject(name, &parent);
    object.transform().SetLocalPosition(position);
    return object;
}

// One piece: a joint at `pivot` (pixels from the hips) drawing its boxes with the variant's material.
void Piece(Engine::Runtime& runtime, Transform& variant, const char* name, glm::vec3 pivot,
           std::initializer_list<TexturedBox> boxes, const std::shared_ptr<Engine::Material>& material) {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = name;
    for (const TexturedBox& box : boxes) Engine::AddTexturedBox(*mesh, box);
    SceneObject& piece = Child(runtime, name, variant, pivot * kPixel);
    piece.AddComponent<Engine::MeshRenderer>(std::move(mesh), material);
}

enum class Kind { Old64x32, Wide, Slim };

// Pivots: the neck and the shoulders' line 12 pixels above the hips, the shoulders 2 below the
// arms' tops, the hips at the legs' tops. The outer layer sits just outside the inner one.
SceneObject& Variant(Engine::Runtime& runtime, Transform& rig, const char* name, Kind kind) {
    SceneObject& variant = Child(runtime, name, rig);
    auto material = std::make_shared<Engine::Material>(name, Engine::Material::Shading::Textured);
    Transform& v = variant.transform();
    const int th = kind == Kind::Old64x32 ? 32 : 64;
    const bool layers = kind != Kind::Old64x32;
    const int arm = kind == Kind::Slim ? 3 : 4;
    Piece(runtime, v, "head", {0, 12, 0},
          {Box({8, 8, 8}, {0, 0}, th, {-4, 0, -4}), Box({8, 8, 8}, {32, 0}, th, {-4, 0, -4}, 0.5f)}, material);
    if (layers) {
        Piece(runtime, v, "body", {0, 12, 0},
              {Box({8, 12, 4}, {16, 16}, th, {-4, -12, -2}), Box({8, 12, 4}, {16, 32}, th, {-4, -12, -2}, 0.25f)},
              material);
        // The right arm hangs against the body at x -4, the left one at x 4, whatever its width.
        Piece(runtime, v, "rightArm", {-6, 10, 0},
              {Box({arm, 12, 4}, {40, 16}, th, {float(2 - arm), -10, -2}),
               Box({arm, 12, 4}, {40, 32}, th, {float(2 - arm), -10, -2}, 0.25f)},
              material);
        Piece(runtime, v, "leftArm", {6, 10, 0},
              {Box({arm, 12, 4}, {32, 48}, th, {-2, -10, -2}), Box({arm, 12, 4}, {48, 48}, th, {-2, -10, -2}, 0.25f)},
              material);
        Piece(runtime, v, "rightLeg", {-2, 0, 0},
              {Box({4, 12, 4}, {0, 16}, th, {-2, -12, -2}), Box({4, 12, 4}, {0, 32}, th, {-2, -12, -2}, 0.25f)},
              material);
        Piece(runtime, v, "leftLeg", {2, 0, 0},
              {Box({4, 12, 4}, {16, 48}, th, {-2, -12, -2}), Box({4, 12, 4}, {0, 48}, th, {-2, -12, -2}, 0.25f)},
              material);
    } else {
        // The older picture has one arm and one leg: the left ones are their mirror images.
        Piece(runtime, v, "body", {0, 12, 0}, {Box({8, 12, 4}, {16, 16}, th, {-4, -12, -2})}, material);
        Piece(runtime, v, "rightArm", {-6, 10, 0}, {Box({4, 12, 4}, {40, 16}, th, {-2, -10, -2})}, material);
        Piece(runtime, v, "leftArm", {6, 10, 0}, {Box({4, 12, 4}, {40, 16}, th, {-2, -10, -2}, 0.0f, true)}, material);
        Piece(runtime, v, "rightLeg", {-2, 0, 0}, {Box({4, 12, 4}, {0, 16}, th, {-2, -12, -2})}, material);
        Piece(runtime, v, "leftLeg", {2, 0, 0}, {Box({4, 12, 4}, {0, 16}, th, {-2, -12, -2}, 0.0f, true)}, material);
    }
    variant.SetActive(false);
    return variant;
}

SceneObject& WearPiece(Engine::Runtime& runtime, Transform& parent, const char* name, const TexturedBox& box) {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = name;
    Engine::AddTexturedBox(*mesh, box);
    SceneObject& piece = Child(runtime, name, parent);
    auto material = std::make_shared<Engine::Material>(name, Engine::Material::Shading::Textured);
    piece.AddComponent<Engine::MeshRenderer>(std::move(mesh), std::move(material));
    return piece;
}

// Distance of what hangs on the back from the body's centre, clear of the outer layer.
constexpr float kBackZ = 2.45f;

void BuildWear(Engine::Runtime& runtime, Transform& rig, PreviewRig& parts, Engine::Component* runner) {
    SceneObject& capeHolder = Child(runtime, "capeMain", rig);
    auto& cape = capeHolder.AddComponent<Main::View::CapeMain2217>();
    cape.loadRunner = runner;
    // The cape hangs from the shoulders' back edge; its outer face (the net's front) looks back.
    SceneObject& capeJoint = Child(runtime, "cape", capeHolder.transform(), Px(0, 12, kBackZ));
    SceneObject& capeTurn = Child(runtime, "capeTurn", capeJoint.transform());
    capeTurn.transform().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    cape.cape.push_back(
        &WearPiece(runtime, capeTurn.transform(), "capePiece", Box({10, 16, 1}, {0, 0}, 32, {-5, -16, -1})));
    parts.cape = &cape;

    SceneObject& elytraHolder = Child(runtime, "elytraMain", rig);
    auto& elytra = elytraHolder.AddComponent<Main::View::ElytraMain>();
    elytra.loadRunner = runner;
    // Each wing hangs from the spine's top, folded along the back in a narrow V; the net's back is
    // the outer face. The right wing is the mirror image of the left one.
    for (bool left : {true, false}) {
        SceneObject& joint = Child(runtime, left ? "elytraLeft" : "elytraRight", elytraHolder.transform(),
                                   Px(left ? 5 : -5, 12, left ? kBackZ : kBackZ + 0.08f));
        joint.transform().SetLocalRotation(glm::angleAxis(glm::radians(left ? 15.0f : -15.0f), glm::vec3(0, 0, 1)) *
                                           glm::angleAxis(glm::radians(-12.0f), glm::vec3(1, 0, 0)));
        TexturedBox wing = Box({10, 20, 2}, {22, 0}, 32, {-10, -20, 0}, 0.0f, !left);
        elytra.elytra.push_back(&WearPiece(runtime, joint.transform(), left ? "wingLeft" : "wingRight", wing));
    }
    parts.elytra = &elytra;
}

}  // namespace

PreviewRig BuildPreviewRig(Engine::Runtime& runtime, Engine::Transform& parent, float feetY) {
    PreviewRig parts;
    SceneObject& object = Child(runtime, "CharacterMain", parent, Px(0, feetY, 0));
    auto& animator = object.AddComponent<Engine::Animator>();
    auto& character = object.AddComponent<Main::View::CharacterMainStorage>();
    // The hips are the rig's joint: the fly leans the whole body from there.
    SceneObject& rig = Child(runtime, "rig", object.transform(), Px(0, 12, 0));
    character.player64x32 = &Variant(runtime, rig.transform(), "player64x32", Kind::Old64x32);
    character.player64x64 = &Variant(runtime, rig.transform(), "player64x64", Kind::Wide);
    character.playerSlim = &Variant(runtime, rig.transform(), "playerSlim", Kind::Slim);
    parts.character = &character;
    BuildWear(runtime, rig.transform(), parts, nullptr);
    AddPreviewClips(animator, kPixel);
    animator.SetFloat(kMotionParameter, 0.0f);
    return parts;
}

}  // namespace Scenes
