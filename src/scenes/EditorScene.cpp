#include "scenes/CrossPromoScreens.h"
#include "scenes/EditorScene.h"
#include "scenes/MouseCameraScene.h"
#include "scenes/ClipRecorderScene.h"
#include "scenes/RecentDesignsScene.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "core/BodyPartsController.h"
#include "core/BucketController.h"
#include "core/CameraController.h"
#include "core/Cape.h"
#include "core/CapeController.h"
#include "core/ClothingController.h"
#include "core/ColorController.h"
#include "core/DropperController.h"
#include "core/EraserController.h"
#include "core/PencilController.h"
#include "core/RootController.h"
#include "core/RootModel.h"
#include "core/RootView.h"
#include "core/Scene.h"
#include "core/SoundController.h"
#include "core/TextureUtility.h"
#include "core/UndoRedoController.h"
#include "engine/gfx/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/services/AudioSource.h"
#include "scenes/CollectionScreens.h"
#include "scenes/ColorScreens.h"
#include "scenes/EditorParts.h"
#include "scenes/EditorStateReport.h"
#include "scenes/ExportDialog.h"
#include "scenes/FillAndColorHistory.h"
#include "scenes/LayerEvents.h"
#include "scenes/BrushTools.h"
#include "scenes/MirroredCopy.h"
#include "scenes/ModelShapes.h"
#include "scenes/SkinScreens.h"
#include "scenes/ThemeScreens.h"
#include "storage/AutoSaveController.h"
#include "storage/CapeStorage.h"
#include "storage/CharacterStorage.h"
#include "scenes/SkinScene.h"
#include "scenes/PreviewScene.h"
#include "scenes/TextureViewScene.h"

namespace Scenes {

namespace {

using Engine::SceneObject;
using Engine::Transform;

constexpr int kCatalogueCapes = 40;
constexpr int kCapesPerPage = 8;
// The character stands with its feet 16 pixels below the orbit centre, so the cape on its back
// is in the middle of the view.
constexpr float kFeetY = -16.0f;
// Gap between the body's back and what hangs behind it, clear of the outer layer.
constexpr float kBackZ = 2.6f;

glm::vec3 Px(float x, float y, float z) { return glm::vec3(x, y, z) * kPixel; }

glm::quat Degrees(float angle, glm::vec3 axis) { return glm::angleAxis(glm::radians(angle), axis); }

SceneObject& Child(Engine::Runtime& runtime, const std::string& name, Transform& parent, glm::vec3 position = {},
                   glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    SceneObject& object = runtime.CreateObject(name, &parent);
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalRotation(rotation);
    return object;
}

template <typename T>
T& AddObjectWith(Engine::Runtime& runtime, const std::string& name, Transform* parent = nullptr) {
    return runtime.CreateObject(name, parent).AddComponent<T>();
}

// A box of the character: `minCorner` in pixels from the feet centre; an outer-layer box is
// blown up by `inflate` pixels on every side.
Transform& CharacterBox(Engine::Runtime& runtime, Transform& character, const BoxNet& net, glm::vec3 minCorner,
                        float inflate, const FaceOptions& options) {
    SceneObject& box = Child(runtime, net.name, character,
                             Px(minCorner.x - inflate, minCorner.y + kFeetY - inflate, minCorner.z - inflate));
    if (inflate > 0.0f) {
        box.transform().SetLocalScale({(float(net.w) + 2 * inflate) / float(net.w),
                                       (float(net.h) + 2 * inflate) / float(net.h),
                                       (float(net.d) + 2 * inflate) / float(net.d)});
    }
    BuildBoxFaces(runtime, box.transform(), net, options);
    return box.transform();
}

Main::View::Character& BuildCharacter(Engine::Runtime& runtime, const FaceOptions& shading) {
    SceneObject& object = runtime.CreateObject("Character");
    Main::View::Character& character = object.AddComponent<Main::View::CharacterStorage>();
    Transform& root = object.transform();

    FaceOptions inner = shading;
    inner.model = "character";
    inner.textureHeight = 64;
    inner.itemindex = 0;  // each face colours itself from the character's skin when it starts
    inner.source = &character;
    FaceOptions outer = inner;
    outer.isClothing = true;

    struct Limb {
        Transform** innerField;
        Transform** outerField;
        BoxNet innerNet;
        BoxNet outerNet;
        glm::vec3 minCorner;
        float inflate;
        // Arms only: the slim arm, 3 pixels wide, against the body.
        int slimCornerX = 0;
    };
    const Limb limbs[] = {
        {&character.head,
         &character.headCloth,
         {"head", 8, 8, 8, 0, 0},
         {"headCloth", 8, 8, 8, 32, 0},
         {-4, 24, -4},
         0.5f},
        {&character.body,
         &character.bodyCloth,
         {"body", 8, 12, 4, 16, 16},
         {"bodyCloth", 8, 12, 4, 16, 32},
         {-4, 12, -2},
         0.25f},
        {&character.rightArm,
         &character.rightArmCloth,
         {"rightArm", 4, 12, 4, 40, 16},
         {"rightArmCloth", 4, 12, 4, 40, 32},
         {-8, 12, -2},
         0.25f,
         -7},
        {&character.leftArm,
         &character.leftArmCloth,
         {"leftArm", 4, 12, 4, 32, 48},
         {"leftArmCloth", 4, 12, 4, 48, 48},
         {4, 12, -2},
         0.25f,
         4},
        {&character.rightLeg,
         &character.rightLegCloth,
         {"rightLeg", 4, 12, 4, 0, 16},
         {"rightLegCloth", 4, 12, 4, 0, 32},
         {-4, 0, -2},
         0.25f},
        {&character.leftLeg,
         &character.leftLegCloth,
         {"leftLeg", 4, 12, 4, 16, 48},
         {"leftLegCloth", 4, 12, 4, 0, 48},
         {0, 0, -2},
         0.25f},
    };
    // An arm is a part holding two boxes, the wide arm and the slim one ("rightArmSlim", ...);
    // the character shows the one its skin asks for.
    auto build = [&](const Limb& limb, const BoxNet& net, float inflate, const FaceOptions& options) -> Transform& {
        if (limb.slimCornerX == 0) {
            return CharacterBox(runtime, root, net, limb.minCorner, inflate, options);
        }
        Transform& part = Child(runtime, std::string(net.name) + "Part", root).transform();
        character.wideArmBoxes.push_back(&CharacterBox(runtime, part, net, limb.minCorner, inflate, options));
        std::string slimName = std::string(net.name) + "Slim";
        BoxNet slim = net;
        slim.name = slimName.c_str();
        slim.w = 3;
        glm::vec3 corner(float(limb.slimCornerX), limb.minCorner.y, limb.minCorner.z);
        character.slimArmBoxes.push_back(&CharacterBox(runtime, part, slim, corner, inflate, options));
        return part;
    };
    for (const Limb& limb : limbs) *limb.innerField = &build(limb, limb.innerNet, 0.0f, inner);
    for (const Limb& limb : limbs) *limb.outerField = &build(limb, limb.outerNet, limb.inflate, outer);
    return character;
}

// The cape hangs from the shoulders behind the back, its outer face (the net's front) outwards,
// swung back a little; the elytra's two wings hang from the shoulders too, spread and swung back,
// the net's back being their outer face.
void BuildCapeModels(Engine::Runtime& runtime, Main::View::Cape& cape, const FaceOptions& shading) {
    Transform& root = cape.transform();

    SceneObject& capeObject = Child(runtime, "capeObject", root);
    FaceOptions capeFaces = shading;
    capeFaces.model = "cape";
    capeFaces.textureHeight = 17;
    capeFaces.itemindex = 0;
    capeFaces.grids = &cape.GridObjects;
    SceneObject& capePivot = Child(runtime, "capePivot", capeObject.transform(), Px(0, 24 + kFeetY, kBackZ),
                                   Degrees(-5.0f, {1, 0, 0}) * Degrees(180.0f, {0, 1, 0}));
    SceneObject& capeBox = Child(runtime, "capeBox", capePivot.transform(), Px(-5, -16, -1));
    BuildBoxFaces(runtime, capeBox.transform(), {"cape", 10, 16, 1, 0, 0}, capeFaces);

    SceneObject& elytraObject = Child(runtime, "elytraObject", root);
    FaceOptions wingFaces = shading;
    wingFaces.model = "elytra";
    wingFaces.textureHeight = 22;
    wingFaces.itemindex = 1;
    wingFaces.grids = &cape.GridObjects;
    SceneObject& wings = Child(runtime, "wings", elytraObject.transform());
    // The painted wing hangs one pixel outside its mirror image, where they cross at the spine,
    // so all of its outer face can be seen and reached.
    SceneObject& leftWing = Child(runtime, "leftWing", wings.transform(), Px(5, 24 + kFeetY, kBackZ + 1.0f),
                                  Degrees(15.0f, {0, 0, 1}) * Degrees(-15.0f, {1, 0, 0}));
    SceneObject& wingBox = Child(runtime, "wingBox", leftWing.transform(), Px(-10, -20, 0));
    BuildBoxFaces(runtime, wingBox.transform(), {"elytra", 10, 20, 2, 0, 0}, wingFaces);
    SceneObject& rightWing = Child(runtime, "rightWing", elytraObject.transform());
    rightWing.transform().SetLocalPosition(Px(0, 0, -1.0f));
    rightWing.transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    rightWing.AddComponent<MirroredCopy>().source = &wings.transform();

    cape.capeObject = &capeObject;
    cape.elytraObject = &elytraObject;
    elytraObject.SetActive(false);
}

Engine::Camera& BuildCamera(Engine::Runtime& runtime, EditorParts& parts) {
    SceneObject& cameraObject = runtime.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetLocalEulerAngles({12.0f, 160.0f, 0.0f});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.fieldOfView = 50.0f;
    camera.backgroundColor = Engine::Color(0.16f, 0.18f, 0.22f);
    // The backdrop: a wide collider behind everything, facing the camera wherever it turns, so
    // a drag that begins off the model turns the camera.
    SceneObject& backdrop = Child(runtime, "Backdrop", cameraObject.transform(), {0.0f, 0.0f, 60.0f});
    backdrop.AddComponent<Engine::BoxCollider>(glm::vec3(0.0f), glm::vec3(400.0f, 400.0f, 0.0f));
    parts.backdrop = &backdrop;
    return camera;
}

}  // namespace

void BuildEditor(Engine::Runtime& runtime, const EditorOptions& options) {
    EditorParts parts;

    // The root and the two single instances wake first: the cape model's set-up reaches them.
    SceneObject& rootObject = runtime.CreateObject("Scene");
    parts.root = &rootObject.AddComponent<Main::Scene>();
    parts.capeController = &AddObjectWith<CapeController>(runtime, "CapeController");
    parts.undoRedo = &AddObjectWith<Main::Controller::UndoRedoController>(runtime, "UndoRedo");
    parts.model = &AddObjectWith<Main::Model::RootModel>(runtime, "Model", &rootObject.transform());
    parts.view = &AddObjectWith<Main::View::RootView>(runtime, "View", &rootObject.transform());
    parts.controller = &AddObjectWith<Main::Controller::RootController>(runtime, "Controller", &rootObject.transform());
    parts.root->model = parts.model;
    parts.root->view = parts.view;
    parts.root->controller = parts.controller;

    Engine::Camera& camera = BuildCamera(runtime, parts);

    FaceOptions shading;
    UseGameShading(runtime, shading);
    shading.gridMaterial = MakeGridMaterial();

    parts.cape = &AddObjectWith<Main::View::CapeStorage>(runtime, "Cape");
    parts.cape->elytraTexture = TextureUtility::LoadBuiltIn(runtime, "elytra/default");
    BuildCapeModels(runtime, *parts.cape, shading);
    parts.character = &BuildCharacter(runtime, shading);

    for (int n = 0; n < kCatalogueCapes; ++n) {
        if (auto texture = TextureUtility::LoadBuiltIn(runtime, "catalogue/" + std::to_string(n))) {
            parts.capeController->capeTextures.push_back(std::move(texture));
        }
    }
    parts.capeController->currentcap = parts.cape;
    parts.capeController->minPage = 1;
    parts.capeController->maxPage =
        std::max(1, (int(parts.capeController->capeTextures.size()) + kCapesPerPage - 1) / kCapesPerPage);
    parts.capeController->maincharacter = &parts.character->gameObject();

    // Controllers. The recording step runs before the tools in each frame, so the first record
    // after a reset shows the model as it was before the first stroke.
    using namespace Main::Controller;
    Transform& controllers = runtime.CreateObject("Controllers").transform();
    SceneObject& soundObject = runtime.CreateObject("Sound", &controllers);
    auto& sound = soundObject.AddComponent<SoundController>();
    sound.clickSound = options.clickSound;
    soundObject.AddComponent<Engine::AudioSource>();
    parts.color = &AddObjectWith<ColorController>(runtime, "Color", &controllers);
    auto addTool = [&]<typename T>(const char* name) -> T& {
        SceneObject& object = runtime.CreateObject(name, &controllers);
        object.SetActive(false);
        return object.AddComponent<T>();
    };
    parts.pencil = &addTool.operator()<PencilController>("Pencil");
    parts.bucket = &addTool.operator()<BucketController>("Bucket");
    parts.eraser = &addTool.operator()<EraserController>("Eraser");
    parts.dropper = &addTool.operator()<DropperController>("Dropper");
    AddBrushTools(runtime, parts, controllers);
    parts.camera = &AddObjectWith<CameraController>(runtime, "OrbitCamera", &controllers);
    parts.camera->Cam = &camera;
    // A mouse reports many more pixels per gesture than a finger on a phone: at the starting
    // distance a drag of 10 pixels turns the camera 4 degrees either way.
    parts.camera->xSpeed = 20.0f;
    parts.bodyParts = &AddObjectWith<BodyPartsController>(runtime, "BodyParts", &controllers);
    parts.clothing = &AddObjectWith<ClothingController>(runtime, "Clothing", &controllers);
    AddObjectWith<AutoSaveController>(runtime, "AutoSave", &controllers);

    BuildEditorScreens(runtime, parts);
    BuildCollectionScreens(runtime, parts);
    BuildCrossPromoScreens(runtime);

    Main::View::RootView& view = *parts.view;
    view.camera = &camera.transform();
    view.character = parts.character;
    view.cape = parts.cape;
    view.masterCavas = parts.masterCanvas;
    view.colorPickerNew = parts.colorPicker;
    view.colorGridCanvas = parts.colorGridCanvas;
    view.saveCharacter = parts.saveCharacter;
    view.colorOptionCanvas = parts.colorOptionCanvas;
    view.bodyPartsViewer = parts.bodyPartsViewer;
    view.newCharacter = parts.newCharacter;

    RootController& registry = *parts.controller;
    registry.pencil = parts.pencil;
    registry.camera = parts.camera;
    registry.bucket = parts.bucket;
    registry.eraser = parts.eraser;
    registry.color = parts.color;
    registry.dropper = parts.dropper;
    registry.sound = &sound;
    registry.bodyParts = parts.bodyParts;
    registry.clothing = parts.clothing;
    registry.undoRedo = parts.undoRedo;
    parts.undoRedo->character = parts.cape;
    ConnectEditorEvents(runtime, parts);
    ConnectSkinScreens(runtime, parts, options.skinServiceUrl);
    BuildMouseCamera(runtime, parts);
    BuildRecentDesigns(runtime, parts);
    BuildFillAndColorHistory(runtime, parts);
    BuildClipRecorder(runtime, parts);

    rootObject.AddComponent<EditorStateReport>().parts = parts;
    RegisterEditorOperations(runtime, parts);
    RegisterBrushOperations(runtime, parts);
    RegisterColorOperations(runtime, parts);
    RegisterExportOperations(runtime, parts);
    RegisterThemeOperations(runtime, parts);
    RegisterSkinScreenOperations(runtime, parts);
    SetUpSkinEditing(runtime, parts, options);
    BuildPreview(runtime, parts, options);
    BuildTextureView(runtime, parts, options.textureViewAtStart);
}

}  // namespace Scenes
