// The editor's messages and prompts as they appear: modal cards over a shade that keeps the
// pointer off the model, the menu and its tutorial, the toast layer, the rating prompt and the
// export success pop-up; and the SDK's star pop-up.

#include "scenes/DialogScreens.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/glm.hpp>

#include "core/RootView.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/EditorParts.h"
#include "scenes/UiKit.h"
#include "screens/ErrorCanvas.h"
#include "screens/InfoCanvas.h"
#include "screens/KeyboardShortcuts.h"
#include "screens/MasterCanvas.h"
#include "screens/MenuCanvas.h"
#include "screens/RatingController.h"
#include "screens/RatingManager.h"
#include "screens/Review.h"
#include "screens/ToastFade.h"
#include "screens/WaitingCanvas.h"

namespace Scenes {

namespace {

using Engine::SceneObject;

const Engine::Color kStarColor{1.0f, 0.78f, 0.18f, 1.0f};
const Engine::Color kToastColor{0.07f, 0.08f, 0.10f, 0.92f};

// Above the main screen and its panels (10); a message stays readable over any other screen.
constexpr int kMenuOrder = 15;
// One above the menu that opens it; the rating prompt, the success pop-up and the message dialogs
// follow, each in front of the one before.
constexpr int kTutorialOrder = 16;
constexpr int kRatePromptOrder = 18;
constexpr int kSuccessOrder = 19;
constexpr int kDialogOrder = 20;
constexpr int kToastOrder = 40;

// The toast layer is laid out on a canvas 1920 units high, as on a phone held upright, so the
// toasts' position (300 units above the bottom) lands in the lower part of the screen, clear of
// the dialogs' controls.
constexpr float kToastCanvasHeight = 1920.0f;
// In units of the toast canvas, which scales by height: in a 1920 x 1080 window the scale is 1080
// / 1920 = 0.5625, so the strip is about 788 x 84 pixels.
constexpr glm::vec2 kToastSize{1400.0f, 150.0f};
constexpr int kToastFontSize = 58;

// The title text that UiKit::ModalPanel puts on its card.
Engine::Text* CardTitle(SceneObject& card) {
    for (Engine::Transform* child : card.transform().children()) {
        if (child->gameObject().name == "Title") return child->gameObject().GetComponent<Engine::Text>();
    }
    return nullptr;
}

Engine::Text& BodyText(const UiKit& ui, SceneObject& card, const std::string& name, std::string text,
                       glm::vec2 position, glm::vec2 size, int fontSize) {
    return ui.Caption(card.transform(), name, std::move(text), position, size, fontSize);
}

// A modal card on its own canvas, drawn in the given order; returns the card.
SceneObject& ModalCard(const UiKit& ui, SceneObject& object, glm::vec2 size, const std::string& title,
                       int sortingOrder) {
    SceneObject& card = ui.ModalPanel(object, size, title);
    // Relies on ModalPanel having put a Canvas on `object` itself, not on the returned card.
    object.GetComponent<Engine::Canvas>()->sortingOrder = sortingOrder;
    return card;
}

// The three message dialogs share one shape: title, information text and one control (OK, or the
// waiting dialog's Cancel).
template <typename Dialog>
Dialog& BuildMessageDialog(const UiKit& ui, const std::string& name, const char* hideOperation,
                           const char* hideLabel = "OK") {
    // Dialog must have `title` and `info` members, pointers to texts that start empty. A null
    // hideOperation leaves out both the button and the Escape key; the card is then 220 high
    // instead of 290 and the text moves from 14 to -14.
    SceneObject& object = ui.runtime.CreateObject(name);
    const glm::vec2 size{540.0f, hideOperation ? 290.0f : 220.0f};
    SceneObject& card = ModalCard(ui, object, size, "", kDialogOrder);
    auto& dialog = object.AddComponent<Dialog>();
    dialog.title = CardTitle(card);
    float infoY = hideOperation ? 14.0f : -14.0f;
    dialog.info = &BodyText(ui, card, "Info", "", {0.0f, infoY}, {size.x - 48.0f, 130.0f}, 21);
    if (hideOperation) {
        ui.TextButton(card.transform(), hideLabel, hideLabel, {0.0f, -100.0f}, {160.0f, 44.0f}, hideOperation, kAccent);
        ui.EscapeCalls(object, hideOperation);
    }
    object.SetActive(false);
    return dialog;
}

// Builds the panel hidden and returns its object, which BuildMenu needs. The OK button and Escape
// name a MenuCanvas operation, so they depend on a menu that holds this panel and has been
// registered.
SceneObject& BuildTutorialPanel(const UiKit& ui) {
    SceneObject& object = ui.runtime.CreateObject("TutorialPanel");
    // The steps on the left, the shortcuts in columns on the right: every row shows at once, in
    // the reference layout and, scaled with the canvas, in a smaller window.
    constexpr glm::vec2 kSize{1000.0f, 540.0f};
    constexpr int kColumns = 3;
    constexpr float kColumnWidth = 220.0f;
    constexpr int kShortcutFont = 14;
    SceneObject& card = ModalCard(ui, object, kSize, "How to use", kTutorialOrder);
    // The shortcut columns start at x = -170 of the card; its heading lines up with the first.
    Engine::Text& steps =
        BodyText(ui, card, "Steps",
                 "Pick a tool on the left: pencil, fill, dropper or eraser, or from the second column "
                 "rectangle, darken, lighten or noise.\n\n"
                 "Drag on the model to paint; the strip at the bottom sets the brush size, mirror "
                 "painting and strokes across edges.\n\n"
                 "Drag beside the model to turn it; with the turn tool, drags never paint.\n\n"
                 "The magnifiers zoom, the arrows undo and redo, the grid button shows the tile lines.\n\n"
                 "The + button at the top left starts a new design or imports a picture.",
                 {-340.0f, 10.0f}, {290.0f, 400.0f}, 16);
    steps.alignment = Engine::TextAnchor::MiddleLeft;
    const auto& list = EditorShortcutList();
    // Rounds up so that no shortcut is dropped: 20 entries give (20 + 2) / 3 = 7 per column,
    // filled 7, 7 and 6.
    const size_t perColumn = (list.size() + kColumns - 1) / kColumns;
    // The centre 174 and width 680 put its left edge at -166, the same as the first column's:
    // centre -60 less half of 212.
    Engine::Text& heading = BodyText(ui, card, "ShortcutsTitle", "Keyboard", {174.0f, 178.0f}, {680.0f, 26.0f}, 17);
    heading.alignment = Engine::TextAnchor::MiddleLeft;
    for (int column = 0; column < kColumns; ++column) {
        std::string keys;
        // The min stops the last column at the end of the list. With very few entries a column can
        // start at or past the end (1 entry: starts 0, 1, 2); its loop doesn't run and its text
        // stays empty.
        for (size_t n = column * perColumn; n < std::min(list.size(), (column + 1) * perColumn); ++n) {
            keys += std::string(list[n].label) + "  " + list[n].what + "\n";
        }
        const float x = -170.0f + kColumnWidth * (float(column) + 0.5f);
        Engine::Text& shortcuts = BodyText(ui, card, "Shortcuts" + std::to_string(column + 1), keys, {x, -14.0f},
                                           {kColumnWidth - 8.0f, 360.0f}, kShortcutFont);
        shortcuts.alignment = Engine::TextAnchor::UpperLeft;
    }
    ui.TextButton(card.transform(), "OK", "OK", {0.0f, -226.0f}, {160.0f, 44.0f}, "MenuCanvas.CloseTutorial", kAccent);
    ui.EscapeCalls(object, "MenuCanvas.CloseTutorial");
    object.SetActive(false);
    return object;
}

// The tutorial panel must exist first, because the menu keeps a pointer to it. Escape is bound to
// the same operation as the Cancel button.
Main::View::MenuCanvas& BuildMenu(const UiKit& ui, SceneObject& tutorialPanel) {
    SceneObject& object = ui.runtime.CreateObject("MenuCanvas");
    SceneObject& card = ModalCard(ui, object, {400.0f, 600.0f}, "Menu", kMenuOrder);
    auto& menu = object.AddComponent<Main::View::MenuCanvas>();
    ui.EscapeCalls(object, "MenuCanvas.ClickButtonCancel");
    menu.tutorialPanel = &tutorialPanel;
    struct Entry {
        const char* name;
        const char* label;
        const char* operation;
    };
    // Rows appear from top to bottom in this order, and the loop below treats the last one as
    // Cancel, so new entries go before it. PrivacyChoices and MoreGames bind operations that
    // DialogOperationList doesn't contain.
    const Entry entries[] = {
        {"RateThis", "Rate this app", "MenuCanvas.ClickButtonRateThis"},
        {"About", "About", "MenuCanvas.ClickButtonAbout"},
        {"Policy", "Privacy policy", "MenuCanvas.ClickButtonPolicy"},
        {"PrivacyChoices", "Privacy choices", "MenuCanvas.ClickButtonPrivacyChoices"},
        {"HowToUse", "How to use", "MenuCanvas.ClickButtonHowToUse"},
        {"Tutorial", "Tutorial", "MenuCanvas.ClickButtonTutorial"},
        {"Share", "Share", "MenuCanvas.ClickButtonShare"},
        {"MoreGames", "More games", "KvBannerCollection.ShowMoreApps"},
        {"Cancel", "Cancel", "MenuCanvas.ClickButtonCancel"},
    };
    // Rows are 56 apart, leaving 12 between buttons 44 high: the first is at 208, the ninth at 208
    // - 448 = -240. A tenth at -296 would reach past the card's bottom edge at -300.
    for (size_t n = 0; n < std::size(entries); ++n) {
        bool cancel = n + 1 == std::size(entries);
        ui.TextButton(card.transform(), entries[n].name, entries[n].label, {0.0f, 208.0f - 56.0f * float(n)},
                      {300.0f, 44.0f}, entries[n].operation, cancel ? kAccent : kButtonColor);
    }
    object.SetActive(false);
    return menu;
}

// White, with alpha covering a rectangle of width x height pixels whose corners are rounded by
// `radius`, antialiased.
std::shared_ptr<Engine::Texture> RoundedRect(int width, int height, float radius) {
    // `radius` must not exceed half the shorter side, or half - radius turns negative and the
    // distance formula no longer describes the shape.
    auto texture = std::make_shared<Engine::Texture>(width, height);
    texture->filterMode = Engine::FilterMode::Bilinear;
    const glm::vec2 half(float(width) * 0.5f, float(height) * 0.5f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // By symmetry one quarter is enough: p is the pixel centre's offset from the centre of
            // the nearest corner's arc, with positive parts lying beyond it.
            glm::vec2 p = glm::abs(glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - half) - (half - radius);
            // Signed distance from the edge, negative inside. For 280 x 30 with radius 15, the
            // corner pixel (0, 0) has p = (14.5, 14.5), length 20.5, so it is 5.5 outside and gets
            // alpha 0; pixel (0, 15) has p = (14.5, 0.5) and comes out at -0.49, alpha 0.99.
            float outside = glm::length(glm::max(p, glm::vec2(0.0f))) + std::min(std::max(p.x, p.y), 0.0f) - radius;
            texture->SetPixel(x, y, Engine::Color(1.0f, 1.0f, 1.0f, std::clamp(0.5f - outside, 0.0f, 1.0f)));
        }
    }
    texture->Apply();
    return texture;
}

// As in every other pop-up: Escape takes the way out, Return presses the highlighted button.
void DialogKeys(const UiKit& ui, SceneObject& dialog, const std::string& wayOut, const std::string& highlighted) {
    ui.EscapeCalls(dialog, wayOut);
    auto& keys = dialog.AddComponent<Main::View::KeyboardShortcuts>();
    keys.bindings.push_back(
        {Engine::KeyCode::Return, false, Main::View::KeyboardShortcuts::Shift::Either, highlighted, {}, "Return"});
}

// Builds two hidden pop-ups and puts the controller on a third object of its own. That object is
// left active, so hiding a pop-up doesn't deactivate the controller that holds pointers to both.
Main::Controller::RatingController& BuildRatingPrompts(const UiKit& ui) {
    SceneObject& promptObject = ui.runtime.CreateObject("RateCanvas");
    SceneObject& prompt = ModalCard(ui, promptObject, {460.0f, 250.0f}, "Enjoying Dorvane?", kRatePromptOrder);
    BodyText(ui, prompt, "Ask", "Tell us with a few stars.", {0.0f, 20.0f}, {400.0f, 60.0f}, 21);
    ui.TextButton(prompt.transform(), "Later", "Later", {-100.0f, -80.0f}, {170.0f, 44.0f},
                  "RatingController.HideRateCanvas", kButtonColor);
    ui.TextButton(prompt.transform(), "RateNow", "Rate now", {100.0f, -80.0f}, {170.0f, 44.0f},
                  "RatingController.ConfirmRate", kAccent);
    // The prompt's rectangle, as callers hold it; its canvas covers the screen whatever it says.
    auto& promptRect = promptObject.AddComponent<Engine::RectTransform>();
    promptRect.FillParent();
    DialogKeys(ui, promptObject, "RatingController.HideRateCanvas", "RatingController.ConfirmRate");
    promptObject.SetActive(false);

    SceneObject& successObject = ui.runtime.CreateObject("SuccesfullPooup");
    SceneObject& success = ModalCard(ui, successObject, {480.0f, 230.0f}, "Saved!", kSuccessOrder);
    // Where the picture went, and the way to it (filled in when a save is reported).
    BodyText(ui, success, "SavedFile", "", {0.0f, 12.0f}, {440.0f, 48.0f}, 17);
    ui.TextButton(success.transform(), "ShowInFolder", "Show in folder", {-105.0f, -62.0f}, {190.0f, 44.0f},
                  "SuccessPopUp.ShowInFolder", kButtonColor);
    ui.TextButton(success.transform(), "OK", "OK", {105.0f, -62.0f}, {160.0f, 44.0f},
                  "RatingController.HideSuccesfullPooup", kAccent);
    DialogKeys(ui, successObject, "RatingController.HideSuccesfullPooup", "RatingController.HideSuccesfullPooup");
    successObject.SetActive(false);

    auto& rating = ui.runtime.CreateObject("RatingController").AddComponent<Main::Controller::RatingController>();
    rating.succesfullPooup = &successObject;
    rating.rateCanvas = &promptRect;
    return rating;
}

// A regular five-pointed star: signed distance in pixels from its outline, positive inside.
float StarDistance(glm::vec2 p, const std::array<glm::vec2, 10>& corners) {
    // One pass over the edges gives two answers: the distance to the nearest edge, and whether p
    // is inside, found by counting how many edges a ray towards larger x crosses; an odd count
    // means inside.
    float nearest = 1e9f;
    bool inside = false;
    // j trails i by one and starts at the last corner, so the first edge is 9 to 0 and the outline
    // is closed.
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        glm::vec2 a = corners[j], b = corners[i];
        glm::vec2 ab = b - a;
        // The clamp keeps the nearest point on the edge itself rather than on its endless line.
        float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        nearest = std::min(nearest, glm::length(p - (a + t * ab)));
        // The first test holds only when the two ends lie on different sides of p's height. It
        // rules out horizontal edges, so b.y - a.y is never zero in the division, and a corner at
        // exactly p's height isn't counted twice.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
    }
    return inside ? nearest : -nearest;
}

}  // namespace

std::shared_ptr<Engine::Texture> StarTexture(int size, bool filled) {
    auto texture = std::make_shared<Engine::Texture>(size, size);
    texture->filterMode = Engine::FilterMode::Bilinear;
    // 0.52 + 0.48 = 1, so the top point just reaches the picture's edge. The centre is raised
    // because the lower points reach down only 0.81 of the outer radius; at 64 pixels they end
    // near y = 8.4.
    const glm::vec2 centre(float(size) * 0.5f, float(size) * 0.52f);
    const float outer = float(size) * 0.48f;
    const float inner = outer * 0.382f;  // the ratio of a regular star
    std::array<glm::vec2, 10> corners;
    for (size_t k = 0; k < corners.size(); ++k) {
        // Starts straight up at 90 degrees and steps by 36; even corners are the points, odd ones
        // the notches between them.
        float angle = std::numbers::pi_v<float> * (0.5f + float(k) / 5.0f);
        float radius = k % 2 == 0 ? outer : inner;
        corners[k] = centre + radius * glm::vec2(std::cos(angle), std::sin(angle));
    }
    const float stroke = std::max(1.5f, float(size) * 0.06f);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = StarDistance({float(x) + 0.5f, float(y) + 0.5f}, corners);
            float coverage = std::clamp(d + 0.5f, 0.0f, 1.0f);
            // Cuts away what lies deeper inside than the stroke. At 64 pixels the stroke is 3.84:
            // d = 2 keeps full coverage, d = 4 drops to 0.34 and d = 10 to 0.
            if (!filled) coverage *= std::clamp(stroke - d + 0.5f, 0.0f, 1.0f);
            texture->SetPixel(x, y, Engine::Color(1.0f, 1.0f, 1.0f, coverage));
        }
    }
    texture->Apply();
    return texture;
}

ToastManager::ToastTemplate MakeToastTemplate() {
    // A fifth of the toast's size in each direction, 280 x 30 with radius 15, so the ends are half
    // circles and stay round when stretched.
    std::shared_ptr<Engine::Texture> strip =
        RoundedRect(int(kToastSize.x / 5), int(kToastSize.y / 5), kToastSize.y / 10);
    // The lambda holds the texture by shared_ptr, so it is drawn once, lives as long as the
    // template and is shared by the toasts made from it.
    return [strip](Engine::Runtime& runtime, Engine::Transform* parent) -> SceneObject& {
        SceneObject& toast = runtime.CreateObject("Toast", parent);
        auto& rect = toast.AddComponent<Engine::RectTransform>();
        rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        rect.sizeDelta = kToastSize;
        auto& background = toast.AddComponent<Engine::Image>(Engine::Sprite::Whole(strip));
        background.color = kToastColor;
        // A toast never takes the pointer from the model or the buttons below it.
        background.raycastTarget = false;
        SceneObject& label = runtime.CreateObject("Text", &toast.transform());
        label.AddComponent<Engine::RectTransform>().FillParent(20.0f);
        auto& text = label.AddComponent<Engine::Text>();
        text.fontSize = kToastFontSize;
        text.color = Engine::Color::White();
        text.alignment = Engine::TextAnchor::MiddleCenter;
        text.raycastTarget = false;
        toast.AddComponent<ToastFade>().lifeSeconds = ToastManager::kLifeSeconds;
        return toast;
    };
}

ToastManager& BuildToastLayer(const UiKit& ui) {
    SceneObject& object = ui.runtime.CreateObject("ToastCanvas");
    auto& canvas = object.AddComponent<Engine::Canvas>();
    canvas.scaleMode = Engine::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1080.0f, kToastCanvasHeight};
    // 1 scales by height alone, so the 1080 above has no effect on the size and toasts keep their
    // share of the height in wide windows.
    canvas.matchWidthOrHeight = 1.0f;
    canvas.sortingOrder = kToastOrder;
    auto& toasts = object.AddComponent<ToastManager>();
    toasts.tostObject = MakeToastTemplate();
    toasts.tostParent = &object.transform();
    return toasts;
}

// Adds no canvas of its own: the pop-up fills canvasParent and is drawn as part of the canvas
// above it.
Engine::SceneObject& BuildStarPopUp(const UiKit& ui, Engine::Transform& canvasParent) {
    Engine::Runtime& runtime = ui.runtime;
    SceneObject& popUp = runtime.CreateObject("RatePopUpScreen", &canvasParent);
    popUp.AddComponent<Engine::RectTransform>().FillParent();
    popUp.AddComponent<Engine::Image>().color = Engine::Color(0.0f, 0.0f, 0.0f, 0.45f);
    SceneObject& card = runtime.CreateObject("Card", &popUp.transform());
    ui.Place(card, {0.5f, 0.5f}, {0.0f, 0.0f}, {460.0f, 280.0f});
    card.AddComponent<Engine::Image>().color = kPanelColor;
    BodyText(ui, card, "Title", "Rate Dorvane", {0.0f, 106.0f}, {420.0f, 40.0f}, 26);

    auto blank = Engine::Sprite::Whole(StarTexture(64, false));
    auto filled = Engine::Sprite::Whole(StarTexture(64, true));
    std::vector<Engine::Image*> stars;
    // Star n sits at 72 * (n - 2): x = -144, -72, 0, 72, 144. The same n is the argument of
    // SelectStar and the index in StarImages, so the three must stay in step.
    for (int n = 0; n < 5; ++n) {
        SceneObject& star = runtime.CreateObject("Star" + std::to_string(n + 1), &card.transform());
        ui.Place(star, {0.5f, 0.5f}, {72.0f * float(n - 2), 30.0f}, {60.0f, 60.0f});
        auto& image = star.AddComponent<Engine::Image>(blank);
        image.color = kStarColor;
        Engine::BindOperation(star.AddComponent<Engine::Button>(), ui.operations, "RatingManager.SelectStar", n);
        stars.push_back(&image);
    }
    Engine::Text& tap = BodyText(ui, card, "TapToRate", "Tap a star to rate", {0.0f, -36.0f}, {420.0f, 36.0f}, 21);
    // Takes the same place as the tap text, so the two must not show together; the thanks start
    // hidden.
    Engine::Text& thanks = BodyText(ui, card, "Thanks", "Thank you!", {0.0f, -36.0f}, {420.0f, 36.0f}, 21);
    thanks.gameObject().SetActive(false);
    ui.TextButton(card.transform(), "NotNow", "Not now", {0.0f, -100.0f}, {160.0f, 40.0f}, "RatingManager.Close",
                  kButtonColor);
    ui.EscapeCalls(popUp, "RatingManager.Close");

    auto& manager = popUp.AddComponent<RatingManager>();
    manager.BlankStarSprite = blank;
    manager.FilledStarSprite = filled;
    manager.StarImages = std::move(stars);
    manager.TapToRate = &tap.gameObject();
    manager.Thanks = &thanks.gameObject();
    // Registered once the manager's fields are set, so an operation can't reach a half-filled
    // manager.
    RegisterStarPopUpOperations(runtime, manager);
    popUp.SetActive(false);
    return popUp;
}

// Fills `parts`, which RegisterDialogOperations needs afterwards; unlike BuildStarPopUp, it
// registers nothing itself.
void BuildDialogScreens(const UiKit& ui, EditorParts& parts) {
    parts.errorCanvas = &BuildMessageDialog<Main::View::ErrorCanvas>(ui, "ErrorCanvas", "ErrorCanvas.Hide");
    parts.infoCanvas = &BuildMessageDialog<Main::View::InfoCanvas>(ui, "InfoCanvas", "InfoCanvas.Hide");
    // Its button and Escape call Cancel, not Hide, so that giving up also drops the download's
    // outcome.
    parts.waitingCanvas =
        &BuildMessageDialog<Main::View::WaitingCanvas>(ui, "WaitingCanvas", "WaitingCanvas.Cancel", "Cancel");
    parts.menuCanvas = &BuildMenu(ui, BuildTutorialPanel(ui));
    parts.toastManager = &BuildToastLayer(ui);
    parts.ratingController = &BuildRatingPrompts(ui);
    parts.review = &ui.runtime.CreateObject("Review").AddComponent<Review>();

    // The view may be null; then only `parts` is filled. The toasts, rating controller and review
    // aren't handed to the view.
    if (Main::View::RootView* view = parts.view) {
        view->errorCanvas = parts.errorCanvas;
        view->infoCanvas = parts.infoCanvas;
        view->waitingCanvas = parts.waitingCanvas;
        view->menuCanvas = parts.menuCanvas;
    }
}

}  // namespace Scenes
