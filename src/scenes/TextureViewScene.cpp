/*
 * Builds a panel on a canvas of its own that shows the texture being edited as a flat picture, and
 * joins it to the rest of the editor through callbacks. The view pulls what it shows from a source
 * callback, which reads the current mode and cape resolution at the moment it is called; the
 * painting tools in turn ask the view whether the pointer is on it and which tile lies under it.
 * Buttons reach the view through named operations, and a small reporting component adds its state
 * to the dump. The main screen, character, cape, camera and controller must already be in the
 * parts when the view is built, because their pointers are taken then.
 */
#include "scenes/TextureViewScene.h"

#include <nlohmann/json.hpp>

#include "core/BodyPart.h"
#include "core/CameraController.h"
#include "core/Cape.h"
#include "core/Character.h"
#include "core/Pixel.h"
#include "core/RootController.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tooltip.h"
#include "engine/ui/UiKit.h"
#include "scenes/EditorScene.h"
#include "scenes/StateSource.h"
#include "scenes/UiKit.h"
#include "screens/CircleButton.h"
#include "screens/MasterCanvas.h"
#include "screens/TextureView.h"

namespace Scenes {

namespace {

using Main::View::TextureView;

constexpr char32_t kColumnsIcon = 0xF0DB;
// Above the main screen, below every dialog, picker and tooltip.
constexpr int kTextureViewOrder = 1;

// What the view shows now: the skin's faces in body mode, otherwise the cape's or the elytra's.
Main::View::TextureSource ShownTexture(const EditorParts& parts) {
    Main::View::TextureSource source;
    // Body mode counts only when there is also a character; without one the choice falls through
    // to the cape below.
    if (parts.masterCanvas && parts.masterCanvas->bodyMode() && parts.character) {
        source.parts = parts.character->editedFaces;
        source.width = source.height = Main::View::Character::kSize;
        source.skin = true;
        source.layout = "skin 64x64";
        return source;
    }
    const Main::View::Cape* cape = parts.cape;
    // With no cape the default-constructed source goes back, the same result as for a resolution
    // the switch does not handle.
    if (!cape) return source;
    using Main::View::CapeResolution;
    // Both cape resolutions share one list of parts and differ only in size and label; the elytra
    // has a list of its own. The size comes from EditedRect, so it follows the edited region and
    // not the numbers in the label.
    switch (cape->CurrentResolution) {
        case CapeResolution::C2217:
        case CapeResolution::C6432: {
            source.parts = cape->bodyCapeParts;
            Main::View::LayoutRect rect = Main::View::EditedRect(cape->CurrentResolution);
            source.width = rect.width;
            source.height = rect.height;
            source.layout = cape->CurrentResolution == CapeResolution::C2217 ? "cape 22x17" : "cape 64x32 (cape region)";
            break;
        }
        case CapeResolution::Elytra6432: {
            source.parts = cape->bodyelytraParts;
            Main::View::LayoutRect rect = Main::View::EditedRect(cape->CurrentResolution);
            source.width = rect.width;
            source.height = rect.height;
            source.layout = "Elytra 64x32";
            break;
        }
        default:
            break;
    }
    return source;
}

// A small flat button of the panel's title bar, pinned to its upper right.
void BarButton(const UiKit& ui, Engine::Transform& panel, const char* name, const char* label, float right,
               float width, const char* operation, const char* tooltip) {
    Engine::SceneObject& object = ui.runtime.CreateObject(name, &panel);
    // `right` is the gap to the panel's right edge, so a neighbour further left needs at least
    // this button's right plus its width.
    Engine::UiKit::Pin(object, {1.0f, 1.0f}, {1.0f, 1.0f}, {-right, -6.0f}, {width, 26.0f});
    object.AddComponent<Engine::Image>().color = kButtonColor;
    // Bound by name: BuildTextureView creates the buttons first and registers the operations near
    // its end, so the strings must match those in RegisterTextureViewOperations.
    Engine::BindOperation(object.AddComponent<Engine::Button>(), ui.operations, operation);
    ui.Label(object.transform(), "Label", label, 16);
    object.AddComponent<Engine::Tooltip>(tooltip);
}

// Makes a line of text that stretches with the panel: the horizontal anchors span its whole width,
// so a negative x in `sizeDelta` is what the line leaves free at the sides. `anchorY` holds the
// lower and upper vertical anchors, both 1 for the top edge or both 0 for the bottom.
Engine::Text& BarText(const UiKit& ui, Engine::Transform& panel, const char* name, glm::vec2 anchorY,
                      glm::vec2 position, glm::vec2 sizeDelta, int fontSize, Engine::Color color) {
    Engine::SceneObject& object = ui.runtime.CreateObject(name, &panel);
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SetAnchors({0.0f, anchorY.x}, {1.0f, anchorY.y});
    rect.pivot = {0.0f, 0.5f};
    rect.anchoredPosition = position;
    rect.sizeDelta = sizeDelta;
    auto& text = object.AddComponent<Engine::Text>();
    text.fontSize = fontSize;
    text.color = color;
    text.alignment = Engine::TextAnchor::MiddleLeft;
    text.horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
    // The text lets the pointer through to whatever lies beneath it.
    text.raycastTarget = false;
    return text;
}

// The dump's part, read when a script asks.
class TextureViewReport : public Engine::Component, public StateSource {
public:
    TextureView* view = nullptr;
    void AddToDump(nlohmann::json& state) const override {
        // Without a view the key is left out of the dump altogether.
        if (view) state["textureView"] = TextureViewState(*view);
    }
};

void RegisterTextureViewOperations(Engine::Runtime& runtime, TextureView& view) {
    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    CheckRegistered(registry.Register("TextureView.Toggle", view, &TextureView::Toggle));
    CheckRegistered(registry.Register("TextureView.Show", view, std::function<void(int)>([&view](int on) {
                                          // Any number but 0 shows the view, so 2 or -1 acts like
                                          // 1.
                                          view.SetWanted(on != 0);
                                      })));
    CheckRegistered(registry.Register("TextureView.ZoomIn", view, &TextureView::ZoomIn));
    CheckRegistered(registry.Register("TextureView.ZoomOut", view, &TextureView::ZoomOut));
    CheckRegistered(registry.Register("TextureView.Fit", view, &TextureView::Fit));
}

}  // namespace

const std::vector<OperationInfo>& TextureViewOperationList() {
    // Built on the first call and kept, so the returned reference stays valid. The names must be
    // kept in step with RegisterTextureViewOperations, which registers the same five.
    static const std::vector<OperationInfo> list = {
        {"TextureView.Toggle", "", "show or hide the 2D texture view beside the model (Tab)"},
        {"TextureView.Show", "0 or 1", "hide or show the 2D texture view"},
        {"TextureView.ZoomIn", "", "zoom the 2D texture view in, about its centre"},
        {"TextureView.ZoomOut", "", "zoom the 2D texture view out, about its centre"},
        {"TextureView.Fit", "", "fit the whole texture in the 2D texture view"},
    };
    return list;
}

TextureView& BuildTextureView(Engine::Runtime& runtime, EditorParts& parts, bool showAtStart) {
    UiKit ui(runtime);

    Engine::SceneObject& canvasObject = runtime.CreateObject("TextureViewCanvas");
    // Scaled like the main screen, so the panel keeps to its rows and columns.
    Engine::Canvas::AddScaled(canvasObject, kTextureViewOrder, 0.75f);
    Engine::SceneObject& panelObject = runtime.CreateObject("TextureViewPanel", &canvasObject.transform());
    auto& panel = panelObject.AddComponent<Engine::RectTransform>();
    auto& surface = panelObject.AddComponent<Engine::Image>();
    surface.color = Engine::Color(0.10f, 0.11f, 0.14f, 0.97f);

    // The view gets an object outside the canvas, so that switching the canvas object off leaves
    // the view's own object active.
    Engine::SceneObject& viewObject = runtime.CreateObject("TextureView");
    auto& view = viewObject.AddComponent<TextureView>();
    view.canvasObject = &canvasObject;
    view.panel = &panel;
    view.surface = &surface;
    // The title starts 10 from the left and is 150 narrower than the panel, so it ends 140 short
    // of the right edge, clear of the buttons, which reach 124 in.
    view.title = &BarText(ui, panel.transform(), "title", {1.0f, 1.0f}, {10.0f, -19.0f}, {-150.0f, 26.0f}, 15,
                          Engine::Color(0.92f, 0.93f, 0.95f, 1.0f));
    view.status = &BarText(ui, panel.transform(), "status", {0.0f, 0.0f}, {10.0f, 13.0f}, {-20.0f, 22.0f}, 12,
                           Engine::Color(0.70f, 0.73f, 0.78f, 1.0f));
    // The three buttons run leftwards with gaps of 6: Fit covers 8 to 52 from the right edge, the
    // next 58 to 88, the last 94 to 124.
    BarButton(ui, panel.transform(), "buttonTextureFit", "Fit", 8.0f, 44.0f, "TextureView.Fit",
              "Fit the texture in the view");
    BarButton(ui, panel.transform(), "buttonTextureZoomIn", "+", 58.0f, 30.0f, "TextureView.ZoomIn",
              "Zoom the texture in (wheel)");
    BarButton(ui, panel.transform(), "buttonTextureZoomOut", "\xE2\x88\x92", 94.0f, 30.0f, "TextureView.ZoomOut",
              "Zoom the texture out (wheel)");
    // Hidden while it is being wired; SetWanted at the end applies the start setting.
    canvasObject.SetActive(false);

    // Stays null without a main screen; the weak reference made from it below is then empty and
    // shownChanged does nothing.
    Main::View::CircleButton* toggle = nullptr;
    if (Main::View::MasterCanvas* screen = parts.masterCanvas) {
        ui.RoundButton(screen->transform(), "buttonTextureView", kColumnsIcon, {1.0f, 1.0f}, {-376.0f, -44.0f},
                       "TextureView.Toggle", {}, &toggle)
            .AddComponent<Engine::Tooltip>("2D texture view (Tab)");
        Engine::WeakRef<Main::View::MasterCanvas> master(screen);
        // Once the main screen is gone this answers false instead of touching a dead object.
        view.editorShowing = [master] { return master && master->isEditorShowing; };
    }
    Engine::WeakRef<Main::View::CircleButton> mark(toggle);
    view.shownChanged = [mark](bool on) {
        if (!mark) return;
        if (on) {
            mark->MarkSelected();
        } else {
            mark->MarkDeselected();
        }
    };
    // The callback outlives this call, so it holds a copy of the parts and not the caller's
    // reference. Pointers put into the parts later are not seen, but changes in the objects they
    // point to, such as a new mode or resolution, are.
    const EditorParts shownParts = parts;
    view.source = [shownParts] { return ShownTexture(shownParts); };
    if (parts.camera) view.modelCamera = parts.camera->Cam;

    if (Main::Controller::RootController* tools = parts.controller) {
        Engine::WeakRef<TextureView> ref(&view);
        // When the view is gone the tools get the same answers as for a pointer outside it: false
        // here and no tile below.
        tools->pointerOnTextureView = [ref] { return ref && ref->PointerOnView(); };
        tools->tileInTextureView = [ref]() -> Main::View::Pixel* { return ref ? ref->TileUnderPointer() : nullptr; };
    }
    viewObject.AddComponent<TextureViewReport>().view = &view;
    RegisterTextureViewOperations(runtime, view);
    // Comes after the hooks are set, so that whatever this call sets off finds the source and the
    // button's mark in place.
    view.SetWanted(showAtStart);
    return view;
}

nlohmann::json TextureViewState(const TextureView& view) {
    nlohmann::json state;
    state["shown"] = view.shown();
    // A hidden view reports an empty layout, while the size and zoom below are still written.
    state["layout"] = view.shown() ? view.layout() : "";
    // A braced list of numbers becomes a JSON array, here width then height.
    state["size"] = {view.map().width(), view.map().height()};
    state["zoom"] = view.PixelsPerTexel();
    auto hovered = view.hoveredTexel();
    // Both branches are spelled out as json because a conditional needs one common type; no
    // hovered texel gives null.
    state["hoveredTexel"] = hovered ? nlohmann::json{hovered->x, hovered->y} : nlohmann::json(nullptr);
    // Empty when nothing is hovered, otherwise it tells whether the texel was found in the flat
    // view or on the model.
    state["hoverIn"] = hovered ? (view.hoverInView() ? "view" : "model") : "";
    Engine::Rect rect = view.PanelScreenRect();
    state["panelRect"] = {rect.x, rect.y, rect.width, rect.height};
    state["narrow"] = view.narrow();
    state["panning"] = view.panning();
    state["changedTexels"] = view.changedTexels();
    // A tile without a parent is reported as null too, since the part's name is read from the
    // parent.
    if (const Main::View::Pixel* tile = view.highlightedTile(); tile && tile->parent) {
        // Each inner pair starts with a string, so this list becomes a JSON object with the keys
        // part, i and j, unlike the number lists above.
        state["highlightedTile"] = {{"part", tile->parent->name}, {"i", tile->i}, {"j", tile->j}};
    } else {
        state["highlightedTile"] = nullptr;
    }
    return state;
}

}  // namespace Scenes
