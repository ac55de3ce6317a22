// The editor's named operations: what its controls are bound to and what scripts can call.

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/BodyPartsController.h"
#include "core/BodyPartsViewer.h"
#include "core/CameraController.h"
#include "core/Cape.h"
#include "core/CapeController.h"
#include "core/ClothingController.h"
#include "core/ColorController.h"
#include "core/UndoRedoController.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/platform/TextureRequest.h"
#include "scenes/EditorParts.h"
#include "scenes/EditorScene.h"
#include "screens/CircleButton.h"
#include "screens/MasterCanvas.h"

namespace Scenes {

namespace {

// "RRGGBB" or "RRGGBBAA", with or without a leading '#'.
std::optional<Engine::Color> ParseHexColor(std::string text) {
    // The empty check comes first because front() on an empty string is undefined. Only one '#' is
    // dropped: "#FF8800" becomes "FF8800", while "##FF880" becomes "#FF880", which has the right
    // length but fails on its first pair.
    if (!text.empty() && text.front() == '#') text.erase(0, 1);
    // Checked after the '#' is gone, so the length counts digits only. It also keeps the loop
    // below in bounds, as every pair then has both its characters. Short forms such as "FFF" are
    // refused.
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Starting at 1 gives a six-digit colour full alpha, since the loop then fills only the first
    // three channels.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Three rounds for RRGGBB, four when the alpha pair is there.
    for (size_t n = 0; n < text.size() / 2; ++n) {
        unsigned value = 0;
        // Reads exactly two characters as base 16, in either letter case. For "FF8800" and n = 1
        // the range is characters 2 and 3, "88", so the value is 136.
        auto [end, error] = std::from_chars(text.data() + 2 * n, text.data() + 2 * n + 2, value, 16);
        // from_chars stops without an error at the first character that is no digit, so "8G" would
        // pass as 8. Comparing the end pointer makes sure both characters were used; one bad pair
        // refuses the whole text.
        if (error != std::errc() || end != text.data() + 2 * n + 2) return std::nullopt;
        // Scales 0-255 to 0-1: "FF" gives 1, "88" gives 136 / 255, about 0.533.
        channels[n] = float(value) / 255.0f;
    }
    return Engine::Color(channels[0], channels[1], channels[2], channels[3]);
}

// A picture file given by path, as the gallery import would hand it over.
std::shared_ptr<Engine::Texture> LoadPictureFile(const std::string& path) {
    std::filesystem::path file = std::filesystem::absolute(path);
    auto loaded = Engine::TextureRequest::Load("file://" + file.string());
    // The failure is reported here, with the path as the caller wrote it, and comes back as a null
    // pointer. Callers therefore only test the pointer and need no message of their own.
    if (!loaded) {
        Engine::Log::Error("cannot load {}: {}", path, loaded.error().message);
        return nullptr;
    }
    return *loaded;
}

}  // namespace

// The descriptive side of the operations: name, the argument expected (empty for none) and what it
// does. Nothing is registered from this table; RegisterEditorOperations repeats the names with the
// methods behind them. An operation that is added, renamed or removed has to be changed in both
// places, as no code here compares the two.
const std::vector<OperationInfo>& EditorOperationList() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // good and later calls cost nothing.
    static const std::vector<OperationInfo> list = {
        {"MasterCanvas.ClickButtonPencil", "", "select the pencil (P)"},
        {"MasterCanvas.ClickButtonBucket", "", "select the fill tool (B)"},
        {"MasterCanvas.ClickButtonDropper", "", "select the dropper (I)"},
        {"MasterCanvas.ClickButtonEraser", "", "select the eraser (E)"},
        {"MasterCanvas.ClickButtonRotate", "", "turn mode: no tool, drags turn the camera (R)"},
        {"MasterCanvas.ClickButtonColor", "", "open the colour chooser (C)"},
        {"MasterCanvas.ClickButtonZoomIn", "", "camera one unit nearer (+)"},
        {"MasterCanvas.ClickButtonZoomOut", "", "camera one unit farther (-)"},
        {"MasterCanvas.ClickButtonUndo", "", "undo the last stroke, fill or erase (Ctrl+Z)"},
        {"MasterCanvas.ClickButtonRedo", "", "redo (Ctrl+Y, Ctrl+Shift+Z)"},
        {"MasterCanvas.ClickButtonClothing", "", "show or hide the character's outer layer (L)"},
        {"MasterCanvas.ClickButtonGridDelegate", "", "the same as ClickButtonClothing"},
        {"MasterCanvas.ClickButtonGridPanel", "", "nothing"},
        {"MasterCanvas.GridsOnOff", "", "grid lines on or off, then the timed ad gate (G)"},
        {"MasterCanvas.ClickButtonBody", "",
         "autosave, then switch between cape and body mode, then the timed ad gate"},
        {"MasterCanvas.ClickButtonMenu", "", "timed ad gate, then the menu (M)"},
        {"MasterCanvas.ClickButtonNew", "", "timed ad gate, then the new-skin screen (when the scene has one)"},
        {"MasterCanvas.ClickButtonCapePick", "", "timed ad gate, then the new-design pop-up (N)"},
        {"MasterCanvas.ClickButtonSave", "", "timed ad gate, then the export dialog (when the scene has one) (Ctrl+S)"},
        {"MasterCanvas.OnClickSelectThemeButton", "", "show the background themes, then the timed ad gate"},
        {"MasterCanvas.OnClickTutorialButton", "", "show the tutorial panel (F1)"},
        {"MasterCanvas.OnClickCollectionView", "",
         "hide the editor, show the saved collection, then the timed ad gate"},
        {"MasterCanvas.OnClickBackFromCollectionView", "", "back from the saved collection to the editor"},
        {"MasterCanvas.OnClickCapSelectionButton", "",
         "catalogue page 1 and the cape catalogue (when the scene has one)"},
        {"MasterCanvas.CreateNewCape2217", "", "forced ad gate, then a new 22x17 cape"},
        {"MasterCanvas.CreateNewCape6432", "", "forced ad gate, then a new cape in a 64x32 picture"},
        {"MasterCanvas.CreateNewCape512256", "", "forced ad gate, then a new 512x256 cape"},
        {"MasterCanvas.CreateNewElytra6432", "", "forced ad gate, then a new elytra"},
        {"MasterCanvas.OnclickCapePickFromGalleryButton", "0 or 1",
         "import a cape picture from the gallery picker (0: from the new-design pop-up, 1: the retry)"},
        {"MasterCanvas.OnclickElytraPickFromGalleryButton", "", "import an elytra picture from the gallery picker"},
        {"MasterCanvas.OnclickCapePickFromGalleryCancelButton", "", "close the new-design pop-up"},
        {"MasterCanvas.OnClickCapePickFromGalleryNotSupportedCancelButton", "", "close the not-supported pop-up"},
        {"MasterCanvas.ClickButtonTriggeredAd", "",
         "forced ad gate; a thank-you toast when an ad was shown, \"Ad is not Loaded\" otherwise"},
        {"MasterCanvas.ClickButtonFarvio", "", "open the maker's more-apps page"},
        {"MasterCanvas.ClickButtonCloseFarvio", "", "close the more-games panel"},
        {"MasterCanvas.OnClickexitYes", "", "quit the app"},
        {"MasterCanvas.CloseExitPopup", "", "close the exit question (its Stay)"},
        {"MasterCanvas.CloseInternetPopup", "", "close the no-connection pop-up"},
        {"Cape.NewSetup", "layout 0-3", "new design: 0 cape 22x17, 1 cape 64x32, 2 cape 512x256, 3 elytra"},
        {"Cape.OnClickGridOnOff", "0 or 1", "grid lines off or on"},
        {"Cape.AutoSave", "", "write autosave.png now"},
        {"Cape.SaveGallery", "form 0-3", "export to the gallery: 0 cape 22x17, 1 cape 64x32, 2 cape 512x256, 3 elytra"},
        {"Cape.SaveMCPE", "", "write the design into the game's custom.png"},
        {"CapeController.ChangeCapTexture", "slot 0-7", "load a catalogue cape from the page shown"},
        {"CapeController.SetPage", "page", "show catalogue page N (1 to the last)"},
        {"CapeController.SetLastSelectedCapeSkin", "", "reload the last chosen catalogue cape"},
        {"CapeController.ChangePickCapeTexture", "file path", "import a cape picture (22x17, 64x32, 512x256)"},
        {"CapeController.ChangePickElytraTexture", "file path", "import an elytra picture (64x32)"},
        {"UndoRedoController.Undo", "", "undo"},
        {"UndoRedoController.Redo", "", "redo"},
        {"ColorController.SetColor", "RRGGBB[AA]", "set the paint colour"},
        {"ColorController.OpenColorPicker", "", "open the colour picker"},
        {"ColorController.CancelColorPicker", "", "close the picker, keeping the paint colour"},
        {"ColorController.ConfirmColorPicker", "", "close the picker, taking its colour"},
        {"CameraController.ZoomIn", "", "camera one unit nearer"},
        {"CameraController.ZoomOut", "", "camera one unit farther"},
        {"ClothingController.ToggleClothing", "", "show or hide the character's outer layer"},
        {"BodyPartsController.OpenBodyPartsViewer", "", "open the body-parts panel"},
        {"BodyPartsController.CloseBodyPartsViewer", "", "close it"},
        {"BodyPartsViewer.ToggleHead", "", "show or hide the head"},
        {"BodyPartsViewer.ToggleBody", "", "show or hide the body"},
        {"BodyPartsViewer.ToggleLeftArm", "", "show or hide the left arm"},
        {"BodyPartsViewer.ToggleRightArm", "", "show or hide the right arm"},
        {"BodyPartsViewer.ToggleLeftLeg", "", "show or hide the left leg"},
        {"BodyPartsViewer.ToggleRightLeg", "", "show or hide the right leg"},
        {"BodyPartsViewer.ClickButtonOk", "", "close the body-parts panel"},
    };
    return list;
}

// Takes the result of each Register call. A refused name is logged and the set-up carries on, so
// one failure costs that single operation and not those registered after it.
void CheckRegistered(const Engine::Result<void>& added) {
    if (!added) Engine::Log::Error("{}", added.error().message);
}

// Binds each name to a live object of this editor, either through a member pointer or through a
// small lambda where the argument has to be converted or looked up first. The pointers it uses
// from parts are dereferenced without a test, so they must be set by then: BuildEditor calls this
// after the controllers and screens have been built.
void RegisterEditorOperations(Engine::Runtime& runtime, const EditorParts& parts) {
    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    using Main::View::MasterCanvas;
    MasterCanvas& screen = *parts.masterCanvas;
    // Holds the screen's methods that take nothing and return nothing, since the member pointer
    // type fits no other signature. A method that needs an argument is registered by itself below
    // the loop.
    const std::pair<const char*, void (MasterCanvas::*)()> buttons[] = {
        {"MasterCanvas.ClickButtonPencil", &MasterCanvas::ClickButtonPencil},
        {"MasterCanvas.ClickButtonBucket", &MasterCanvas::ClickButtonBucket},
        {"MasterCanvas.ClickButtonDropper", &MasterCanvas::ClickButtonDropper},
        {"MasterCanvas.ClickButtonEraser", &MasterCanvas::ClickButtonEraser},
        {"MasterCanvas.ClickButtonRotate", &MasterCanvas::ClickButtonRotate},
        {"MasterCanvas.ClickButtonColor", &MasterCanvas::ClickButtonColor},
        {"MasterCanvas.ClickButtonZoomIn", &MasterCanvas::ClickButtonZoomIn},
        {"MasterCanvas.ClickButtonZoomOut", &MasterCanvas::ClickButtonZoomOut},
        {"MasterCanvas.ClickButtonUndo", &MasterCanvas::ClickButtonUndo},
        {"MasterCanvas.ClickButtonRedo", &MasterCanvas::ClickButtonRedo},
        {"MasterCanvas.ClickButtonClothing", &MasterCanvas::ClickButtonClothing},
        {"MasterCanvas.ClickButtonGridDelegate", &MasterCanvas::ClickButtonGridDelegate},
        {"MasterCanvas.ClickButtonGridPanel", &MasterCanvas::ClickButtonGridPanel},
        {"MasterCanvas.ClickButtonBody", &MasterCanvas::ClickButtonBody},
        {"MasterCanvas.ClickButtonMenu", &MasterCanvas::ClickButtonMenu},
        {"MasterCanvas.ClickButtonNew", &MasterCanvas::ClickButtonNew},
        {"MasterCanvas.ClickButtonCapePick", &MasterCanvas::ClickButtonCapePick},
        {"MasterCanvas.ClickButtonSave", &MasterCanvas::ClickButtonSave},
        {"MasterCanvas.OnClickSelectThemeButton", &MasterCanvas::OnClickSelectThemeButton},
        {"MasterCanvas.OnClickTutorialButton", &MasterCanvas::OnClickTutorialButton},
        {"MasterCanvas.OnClickCollectionView", &MasterCanvas::OnClickCollectionView},
        {"MasterCanvas.OnClickBackFromCollectionView", &MasterCanvas::OnClickBackFromCollectionView},
        {"MasterCanvas.OnClickCapSelectionButton", &MasterCanvas::OnClickCapSelectionButton},
        {"MasterCanvas.CreateNewCape2217", &MasterCanvas::CreateNewCape2217},
        {"MasterCanvas.CreateNewCape6432", &MasterCanvas::CreateNewCape6432},
        {"MasterCanvas.CreateNewCape512256", &MasterCanvas::CreateNewCape512256},
        {"MasterCanvas.CreateNewElytra6432", &MasterCanvas::CreateNewElytra6432},
        {"MasterCanvas.OnclickElytraPickFromGalleryButton", &MasterCanvas::OnclickElytraPickFromGalleryButton},
        {"MasterCanvas.OnclickCapePickFromGalleryCancelButton", &MasterCanvas::OnclickCapePickFromGalleryCancelButton},
        {"MasterCanvas.OnClickCapePickFromGalleryNotSupportedCancelButton",
         &MasterCanvas::OnClickCapePickFromGalleryNotSupportedCancelButton},
        {"MasterCanvas.ClickButtonTriggeredAd", &MasterCanvas::ClickButtonTriggeredAd},
        {"MasterCanvas.ClickButtonFarvio", &MasterCanvas::ClickButtonFarvio},
        {"MasterCanvas.ClickButtonCloseFarvio", &MasterCanvas::ClickButtonCloseFarvio},
        {"MasterCanvas.OnClickexitYes", &MasterCanvas::OnClickexitYes},
        {"MasterCanvas.CloseExitPopup", &MasterCanvas::CloseExitPopup},
        {"MasterCanvas.CloseInternetPopup", &MasterCanvas::CloseInternetPopup},
    };
    for (auto [name, method] : buttons) CheckRegistered(registry.Register(name, screen, method));
    // Outside the table because it takes the 0 or 1 telling which pop-up asked for the picture.
    CheckRegistered(registry.Register("MasterCanvas.OnclickCapePickFromGalleryButton", screen,
                                      &MasterCanvas::OnclickCapePickFromGalleryButton));
    // GridsOnOff wants the grid button's CircleButton, which a script has no way to name, so the
    // lambda finds it and the operation itself takes no argument. The std::function spells out the
    // signature, which a bare lambda does not offer to template deduction.
    CheckRegistered(registry.Register(
        "MasterCanvas.GridsOnOff", screen, std::function<void()>([&screen] {
            // Looked up on each call and not once at registration, so a button_grid assigned or
            // replaced later is still found. With no button at all, GridsOnOff is given a null
            // mark.
            auto* mark = screen.button_grid ? screen.button_grid->GetComponent<Main::View::CircleButton>() : nullptr;
            screen.GridsOnOff(mark);
        })));

    // The lambdas below capture this reference, which is bound to the component itself and not to
    // the parts structure. They stay usable after BuildEditor's local EditorParts is gone, but the
    // component has to outlive any call.
    Main::View::Cape& cape = *parts.cape;
    // The number becomes the enum value directly, so the layouts 0-3 in the list are the
    // underlying values of CapeResolution. Reordering that enum would change what existing scripts
    // create.
    CheckRegistered(registry.Register("Cape.NewSetup", cape, std::function<void(int)>([&cape](int layout) {
                                          cape.NewSetup(Main::View::CapeResolution(layout));
                                      })));
    // Scripts pass a number where the method takes a yes or no: 0 turns the grid off, and anything
    // else, 2 or -1 included, turns it on.
    CheckRegistered(registry.Register("Cape.OnClickGridOnOff", cape,
                                      std::function<void(int)>([&cape](int on) { cape.OnClickGridOnOff(on != 0); })));
    // BuildEditor creates this object as a CapeStorage. A pointer to a virtual Cape method still
    // calls the derived override, so naming the base class here is enough.
    CheckRegistered(registry.Register("Cape.AutoSave", cape, &Main::View::Cape::AutoSave));
    // The form number goes on to SaveGallery as given; no lambda converts or limits it on the way.
    CheckRegistered(registry.Register("Cape.SaveGallery", cape, &Main::View::Cape::SaveGallery));
    CheckRegistered(registry.Register("Cape.SaveMCPE", cape, &Main::View::Cape::SaveMCPE));

    CapeController& capes = *parts.capeController;
    // The slot counts within the page shown, 0-7 matching the eight capes per page in BuildEditor.
    // To reach a cape on another page, a script calls CapeController.SetPage first.
    CheckRegistered(registry.Register("CapeController.ChangeCapTexture", capes, &CapeController::ChangeCapTexture));
    // Only the page number is set; choosing a slot afterwards is what loads a cape.
    CheckRegistered(registry.Register("CapeController.SetPage", capes, std::function<void(int)>([&capes](int page) {
                                          // An out-of-range page lands on the nearest valid one.
                                          // With all 40 catalogue capes loaded, maxPage is (40 +
                                          // 7) / 8 = 5, so page 9 becomes 5 and page 0 becomes 1.
                                          // std::clamp requires minPage <= maxPage, which holds
                                          // because BuildEditor sets minPage to 1 and never lets
                                          // maxPage fall below 1.
                                          capes.pageNum = std::clamp(page, capes.minPage, capes.maxPage);
                                      })));
    CheckRegistered(
        registry.Register("CapeController.SetLastSelectedCapeSkin", capes, &CapeController::SetLastSelectedCapeSkin));
    // The controller takes a texture but a script can only give a path, so the file is loaded
    // first. This route involves no gallery picker.
    CheckRegistered(registry.Register("CapeController.ChangePickCapeTexture", capes,
                                      std::function<void(const std::string&)>([&capes](const std::string& path) {
                                          // After a failed load the controller is not called at
                                          // all, so the current design is left alone;
                                          // LoadPictureFile has already logged the reason.
                                          if (auto picture = LoadPictureFile(path))
                                              capes.ChangePickCapeTexture(picture);
                                      })));
    CheckRegistered(registry.Register("CapeController.ChangePickElytraTexture", capes,
                                      std::function<void(const std::string&)>([&capes](const std::string& path) {
                                          // The same guard as for the cape picture: a null texture
                                          // never reaches the controller.
                                          if (auto picture = LoadPictureFile(path))
                                              capes.ChangePickElytraTexture(picture);
                                      })));

    using Main::Controller::UndoRedoController;
    // Undo and Redo go straight to the controller, while MasterCanvas.ClickButtonUndo and
    // ClickButtonRedo go through the main screen's button methods.
    CheckRegistered(registry.Register("UndoRedoController.Undo", *parts.undoRedo, &UndoRedoController::Undo));
    CheckRegistered(registry.Register("UndoRedoController.Redo", *parts.undoRedo, &UndoRedoController::Redo));

    using Main::Controller::ColorController;
    ColorController& color = *parts.color;
    // The colour arrives as text and is parsed before the controller sees it. "#FF880080" gives
    // red 1, green about 0.533, blue 0 and alpha about 0.502.
    CheckRegistered(registry.Register(
        "ColorController.SetColor", color, std::function<void(const std::string&)>([&color](const std::string& hex) {
            if (auto parsed = ParseHexColor(hex)) {
                color.SetColor(*parsed);
            } else {
                // Bad text leaves the paint colour as it was. The message quotes the text as it
                // was given, with its '#' if it had one.
                Engine::Log::Error("not a colour: '{}' (expected RRGGBB or RRGGBBAA)", hex);
            }
        })));
    CheckRegistered(registry.Register("ColorController.OpenColorPicker", color, &ColorController::OpenColorPicker));
    // Cancel and Confirm are the two ways out of a picker opened by OpenColorPicker: this one
    // keeps the paint colour, the next takes the picker's.
    CheckRegistered(registry.Register("ColorController.CancelColorPicker", color, &ColorController::CancelColorPicker));
    CheckRegistered(
        registry.Register("ColorController.ConfirmColorPicker", color, &ColorController::ConfirmColorPicker));

    using Main::Controller::CameraController;
    // parts.camera is the orbit controller, not the Engine::Camera; BuildEditor hands it that
    // camera through its Cam field.
    CheckRegistered(registry.Register("CameraController.ZoomIn", *parts.camera, &CameraController::ZoomIn));
    CheckRegistered(registry.Register("CameraController.ZoomOut", *parts.camera, &CameraController::ZoomOut));

    CheckRegistered(registry.Register("ClothingController.ToggleClothing", *parts.clothing,
                                      &Main::Controller::ClothingController::ToggleClothing));
    using Main::Controller::BodyPartsController;
    // Opening and closing belong to the controller, while the switches for the single parts belong
    // to the panel, so the two groups are bound to different objects.
    CheckRegistered(registry.Register("BodyPartsController.OpenBodyPartsViewer", *parts.bodyParts,
                                      &BodyPartsController::OpenBodyPartsViewer));
    CheckRegistered(registry.Register("BodyPartsController.CloseBodyPartsViewer", *parts.bodyParts,
                                      &BodyPartsController::CloseBodyPartsViewer));
    using Main::View::BodyPartsViewer;
    BodyPartsViewer& panel = *parts.bodyPartsViewer;
    // The toggles take no on or off value, so a script that needs a part in a definite state has
    // to know its present one.
    CheckRegistered(registry.Register("BodyPartsViewer.ToggleHead", panel, &BodyPartsViewer::ToggleHead));
    CheckRegistered(registry.Register("BodyPartsViewer.ToggleBody", panel, &BodyPartsViewer::ToggleBody));
    CheckRegistered(registry.Register("BodyPartsViewer.ToggleLeftArm", panel, &BodyPartsViewer::ToggleLeftArm));
    CheckRegistered(registry.Register("BodyPartsViewer.ToggleRightArm", panel, &BodyPartsViewer::ToggleRightArm));
    CheckRegistered(registry.Register("BodyPartsViewer.ToggleLeftLeg", panel, &BodyPartsViewer::ToggleLeftLeg));
    CheckRegistered(registry.Register("BodyPartsViewer.ToggleRightLeg", panel, &BodyPartsViewer::ToggleRightLeg));
    // The panel's own OK button, bound separately from BodyPartsController.CloseBodyPartsViewer
    // although the list gives both the same effect.
    CheckRegistered(registry.Register("BodyPartsViewer.ClickButtonOk", panel, &BodyPartsViewer::ClickButtonOk));
}

}  // namespace Scenes
