/*
 * Builds two loading screens with one look: the application's first screen and the SDK's overlay.
 * BuildLook creates the picture, the texts and the progress bar and returns pointers to the parts
 * that change; Wire hands these to the screen component. Clicks and keys call an operation by
 * name, which each builder registers for its own component once the look is built.
 */
#include "scenes/LoadingScene.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/Texture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "promo/config/CustomLoding.h"
#include "scenes/ThemeScreens.h"
#include "scenes/UiKit.h"
#include "screens/CustomLoding.h"
#include "screens/KeyboardShortcuts.h"
#include "screens/ThemeManager.h"

namespace Scenes {

namespace {

using Engine::SceneObject;

constexpr const char* kContinue = "CustomLoding.OnClickContinueButton";
// A name of its own keeps the overlay's operation apart from the first screen's, although both
// components have a method of the same name.
constexpr const char* kSdkContinue = "SdkLoading.OnClickContinueButton";

// Borrowed pointers to parts that the scene objects own; they are valid as long as the canvas
// object exists.
struct LoadingLook {
    Engine::Text* percent = nullptr;
    Engine::Text* hint = nullptr;
    Engine::Image* bar = nullptr;
};

Engine::Text& Line(const UiKit& ui, Engine::Transform& parent, const char* name, const std::string& text,
                   glm::vec2 position, glm::vec2 size, int fontSize, Engine::Color color) {
    SceneObject& object = ui.runtime.CreateObject(name, &parent);
    ui.Place(object, {0.5f, 0.5f}, position, size);
    auto& label = object.AddComponent<Engine::Text>(text);
    label.fontSize = fontSize;
    label.alignment = Engine::TextAnchor::MiddleCenter;
    label.color = color;
    // The text lies over the full-screen button and must not take clicks from it.
    label.raycastTarget = false;
    return label;
}

// The screen on a canvas: the whole of it is the continue button, and Return or Space press it.
LoadingLook BuildLook(const UiKit& ui, SceneObject& canvasObject, const char* operation) {
    // Adds the Canvas that BuildSdkLoadingPanel later fetches to set its sorting order.
    Engine::Canvas::AddScaled(canvasObject);

    SceneObject& background = ui.runtime.CreateObject("LoadingBackground", &canvasObject.transform());
    background.AddComponent<Engine::RectTransform>().FillParent();
    Engine::Sprite picture;
    // Without a texture the sprite stays at its default, and the image and the button are still
    // created, so the screen can be continued either way.
    if (auto texture = MakeThemeTexture(ThemeManager::kDefaultThemeIndex)) {
        picture = Engine::Sprite::Whole(texture);
        picture.rect = ThemePreviewRect(*texture);
    }
    background.AddComponent<Engine::Image>(picture);
    auto& button = background.AddComponent<Engine::Button>();
    // The whole screen: no press shade.
    button.colors.highlightedColor = Engine::Color::White();
    button.colors.pressedColor = Engine::Color::White();
    Engine::BindOperation(button, ui.operations, operation);

    auto& keys = canvasObject.AddComponent<Main::View::KeyboardShortcuts>();
    using Shift = Main::View::KeyboardShortcuts::Shift;
    // Shift::Either accepts the key with or without Shift. The keys name the same operation as the
    // button, so both ways in behave alike.
    keys.bindings.push_back({Engine::KeyCode::Return, false, Shift::Either, operation, {}, "Return"});
    keys.bindings.push_back({Engine::KeyCode::Space, false, Shift::Either, operation, {}, "Space"});

    Engine::Transform& root = background.transform();
    const Engine::Color bright{0.93f, 0.95f, 0.98f, 1.0f}, muted{0.66f, 0.71f, 0.80f, 1.0f};
    Line(ui, root, "AppName", "Dorvane", {0.0f, 110.0f}, {800.0f, 110.0f}, 84, bright);
    Line(ui, root, "Subtitle", "Capes and elytra for Minecraft Bedrock", {0.0f, 38.0f}, {800.0f, 36.0f}, 24, muted);

    LoadingLook look;
    SceneObject& track = ui.runtime.CreateObject("ProgressTrack", &root);
    ui.Place(track, {0.5f, 0.5f}, {0.0f, -40.0f}, {480.0f, 10.0f});
    auto& trackImage = track.AddComponent<Engine::Image>();
    trackImage.color = kButtonColor;
    trackImage.raycastTarget = false;
    SceneObject& fill = ui.runtime.CreateObject("Progress", &track.transform());
    // The bar has the full size of the track, and its fill amount decides how much is drawn from
    // the left: 0.25 of the 480 units shows 120. Progress therefore needs no resizing.
    fill.AddComponent<Engine::RectTransform>().FillParent();
    look.bar = &fill.AddComponent<Engine::Image>();
    look.bar->color = kAccent;
    look.bar->type = Engine::Image::Type::Filled;
    look.bar->fillMethod = Engine::Image::FillMethod::Horizontal;
    look.bar->fillOrigin = Engine::Image::Left;
    look.bar->SetFillAmount(0.0f);
    look.bar->raycastTarget = false;

    look.percent = &Line(ui, root, "Percent", "0 %", {0.0f, -78.0f}, {300.0f, 30.0f}, 20, muted);
    look.hint = &Line(ui, root, "ContinueHint", "Click to continue", {0.0f, -150.0f}, {500.0f, 34.0f}, 22,
                      Engine::Color(0.55f, 0.78f, 0.95f, 1.0f));
    // Hidden at first; the screen component gets it as welcomeDoneText.
    look.hint->gameObject().SetActive(false);
    return look;
}

// A template because the two screens are unrelated types, the global CustomLoding and
// KorvelSdk::CustomLoding. It needs nothing from them but these three field names.
template <typename Screen>
void Wire(Screen& screen, const LoadingLook& look) {
    screen.welcomePercentText = look.percent;
    screen.welcomeDoneText = look.hint;
    screen.welcomeProgress = look.bar;
}

}  // namespace

void BuildLoadingScene(Engine::Runtime& runtime) {
    UiKit ui(runtime);
    SceneObject& object = runtime.CreateObject("LoadingCanvas");
    auto& screen = object.AddComponent<CustomLoding>();
    // BuildLook only stores the operation's name in the button and the keys, so the registration
    // can follow on the next line.
    Wire(screen, BuildLook(ui, object, kContinue));
    CheckRegistered(ui.operations.Register(kContinue, screen, &CustomLoding::OnClickContinueButton));
}

Engine::SceneObject& BuildSdkLoadingPanel(Engine::Runtime& runtime, Engine::Transform* parent) {
    // The manager builds this while it wakes: its parts are wired before any of them wakes.
    Engine::Runtime::Batch batch(runtime);
    UiKit ui(runtime);
    SceneObject& object = runtime.CreateObject("SdkLoading", parent);
    auto& screen = object.AddComponent<KorvelSdk::CustomLoding>();
    LoadingLook look = BuildLook(ui, object, kSdkContinue);
    // Over everything, the SDK's own pop-ups included.
    object.GetComponent<Engine::Canvas>()->sortingOrder = 40;
    // Must come before the function returns: the batch ends there, and the component would
    // otherwise wake with null texts and no bar.
    Wire(screen, look);
    CheckRegistered(ui.operations.Register(kSdkContinue, screen, &KorvelSdk::CustomLoding::OnClickContinueButton));
    // The caller gets the panel's root object, through which it can show or hide the whole
    // overlay.
    return object;
}

const std::vector<OperationInfo>& LoadingOperationList() {
    // Uses the same constants as the bindings and registrations, so a renamed operation stays
    // consistent in all three places.
    static const std::vector<OperationInfo> list = {
        {kContinue, "", "first screen: open the editor once the bar is full"},
        {kSdkContinue, "", "the SDK's loading overlay: close it once the bar is full"},
    };
    return list;
}

}  // namespace Scenes
