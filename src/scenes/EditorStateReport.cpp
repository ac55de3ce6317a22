/*
 * Writes a snapshot of the running editor into a JSON object: what is visible, which tool and
 * colour are in use, how deep the undo history is, and what the ads, toasts and camera are doing.
 * AddToDump does the collecting, reading the editor parts directly and calling helpers for
 * dialogs, toasts and ads, while other modules supply the state of their own screens. Parts may be
 * null: depending on the entry, a missing one leaves its key out, gives null, or counts as not
 * visible. The code here only reads the scene, so the values are those at the moment of the call.
 */
#include "scenes/EditorStateReport.h"

#include <nlohmann/json.hpp>

#include "core/BodyPart.h"
#include "core/BucketController.h"
#include "core/CameraController.h"
#include "core/Cape.h"
#include "core/ColorController.h"
#include "core/DropperController.h"
#include "core/EraserController.h"
#include "core/PencilController.h"
#include "core/UndoRedoController.h"
#include "engine/core/Runtime.h"
#include "engine/sandbox/AdSandbox.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "promo/ads/KorvelAd.h"
#include "scenes/BrushTools.h"
#include "scenes/ClipRecorderScene.h"
#include "scenes/ColorScreens.h"
#include "scenes/DesktopStateReport.h"
#include "scenes/SkinScene.h"
#include "scenes/ThemeScreens.h"
#include "screens/ErrorCanvas.h"
#include "screens/InfoCanvas.h"
#include "screens/MasterCanvas.h"
#include "screens/MenuCanvas.h"
#include "screens/RatingController.h"
#include "screens/SaveCharacterCanvas.h"
#include "screens/ToastManager.h"
#include "screens/WaitingCanvas.h"

namespace Scenes {

namespace {
// Null counts as not active, so callers can pass a part that was never built. ActiveInHierarchy
// also takes the parents into account: a panel under a hidden canvas is reported as hidden.
bool Active(const Engine::Component* component) { return component && component->gameObject().ActiveInHierarchy(); }
bool Active(const Engine::SceneObject* object) { return object && object->ActiveInHierarchy(); }

// Works for any dialog type that has title and info text members, which lets the error, info and
// waiting dialogs share one form.
template <typename Dialog>
nlohmann::json DialogState(const Dialog* dialog) {
    // Becomes a JSON null, so a reader can tell a dialog that doesn't exist from one that is
    // merely hidden, which has "visible" set to false.
    if (!dialog) return nullptr;
    return {{"visible", Active(dialog)},
            {"title", dialog->title ? dialog->title->text : ""},
            {"info", dialog->info ? dialog->info->text : ""}};
}

// The texts of the toasts on screen, oldest first.
nlohmann::json ToastTexts(const ToastManager* toasts) {
    // Made an array explicitly, because a default JSON value is null; with no toasts the dump then
    // shows an empty list.
    nlohmann::json texts = nlohmann::json::array();
    if (!toasts || !toasts->tostParent) return texts;
    for (Engine::Transform* child : toasts->tostParent->children()) {
        // A toast counts only if it has a text somewhere below it and is active itself, so hidden
        // toasts leave no entry.
        if (auto* text = child->gameObject().GetComponentInChildren<Engine::Text>();
            text && Active(&child->gameObject())) {
            texts.push_back(text->text);
        }
    }
    return texts;
}

// The ads on screen and the state of the ad flows.
nlohmann::json AdState(Engine::Runtime& runtime) {
    using Engine::Sandbox::AdSource;
    auto& sandbox = runtime.GetService<Engine::Sandbox::AdSandbox>();
    nlohmann::json state;
    if (const auto& shown = sandbox.shownAd()) {
        state["shown"] = {{"source", Engine::Sandbox::SourceName(shown->source)},
                          {"format", Engine::Sandbox::FormatName(shown->format)},
                          {"adUnitId", shown->adUnitId},
                          {"closeOffered", sandbox.closeOffered()}};
    } else {
        // The key is written even when no ad is up, so readers can test for null instead of for a
        // missing key.
        state["shown"] = nullptr;
    }
    nlohmann::json banners = nlohmann::json::array();
    // Each source has a banner of its own, so both can be listed at once; a banner that exists but
    // is hidden is left out.
    for (AdSource source : {AdSource::Network, AdSource::Mediation}) {
        if (auto banner = sandbox.banner(source); banner && banner->visible) {
            banners.push_back(Engine::Sandbox::SourceName(source));
        }
    }
    state["banners"] = std::move(banners);
    // Without an instance these three keys are absent altogether, unlike "shown" and "banners",
    // which are written in either case.
    if (const KorvelSdk::KorvelAd* ads = KorvelSdk::KorvelAd::Instance(runtime)) {
        state["interstitialFlow"] = ads->isIntrestitiallShowing;
        state["rewardFlow"] = ads->isRewardShowing;
        state["adLoader"] = Active(ads->adLoader);
    }
    return state;
}
}  // namespace

// A tool counts as chosen when its object is active. The checks run in a fixed order and the first
// match wins, so if pencil and eraser were both active the answer would be "pencil".
const char* ActiveToolName(const EditorParts& parts) {
    if (Active(parts.pencil)) return "pencil";
    if (Active(parts.bucket)) return "bucket";
    if (Active(parts.eraser)) return "eraser";
    if (Active(parts.dropper)) return "dropper";
    // The brush tools are asked last and answer null when none of them is active, which leads to
    // "none".
    if (const char* brushTool = ActiveBrushToolName(parts)) return brushTool;
    return "none";
}

// Adds its keys to the object the caller passes in, at the top level, and an existing key of the
// same name is replaced. Scripts that read the dump depend on these names, so renaming one affects
// them.
void EditorStateReport::AddToDump(nlohmann::json& state) const {
    nlohmann::json bodyParts = nlohmann::json::array();
    // The parts are found by searching the scene, not through the editor parts. Each entry has its
    // own "shown" flag, which is false for a part below a hidden parent.
    for (const Main::View::BodyPart* part : runtime().FindObjectsOfType<Main::View::BodyPart>(true)) {
        bodyParts.push_back({{"name", part->name},
                             {"model", part->modelName},
                             {"skinX", part->skinX},
                             {"skinY", part->skinY},
                             {"width", part->width},
                             {"height", part->height},
                             {"shown", part->gameObject().ActiveInHierarchy()}});
    }
    state["bodyParts"] = std::move(bodyParts);
    if (parts.cape) {
        state["CurrentResolution"] = int(parts.cape->CurrentResolution);
        state["LastMode"] = parts.cape->LastMode();
    }
    if (parts.masterCanvas && parts.masterCanvas->HeaderText) state["header"] = parts.masterCanvas->HeaderText->text;
    if (const Main::View::MasterCanvas* screen = parts.masterCanvas) {
        state["mainScreen"] = {{"bodyMode", screen->bodyMode()},
                               {"editorShowing", screen->isEditorShowing},
                               {"newDesignPopup", Active(screen->capePickFromGalleryPopup)},
                               {"notSupportedPopup", Active(screen->capePickFromGalleryNotSupported)},
                               {"internetPopup", Active(screen->internetconnectionPopup)},
                               {"exitPopup", Active(screen->exitPopup)}};
    }
    state["colorScreens"] = ColorScreensState(parts);
    state["skin"] = SkinState(parts);
    state["theme"] = ThemeState(parts);
    if (const Main::View::SaveCharacterCanvas* dialog = parts.saveCharacter) {
        // Put together by hand because this dialog keeps its title in tileText, which DialogState
        // wouldn't find.
        state["exportDialog"] = {{"visible", Active(dialog)},
                                 {"title", dialog->tileText ? dialog->tileText->text : ""}};
    }
    if (parts.color) {
        const Engine::Color& c = parts.color->currentColor;
        // Four numbers in braces become a JSON array, in the order red, green, blue, alpha.
        state["currentColor"] = {c.r, c.g, c.b, c.a};
    }
    state["tool"] = ActiveToolName(parts);
    AddBrushState(parts, ActiveToolName(parts), state);
    if (parts.undoRedo) {
        // Only the number of steps is reported, not their content: the left stack holds what can
        // be undone, the right one what can be redone.
        state["undo"] = parts.undoRedo->leftStack.size();
        state["redo"] = parts.undoRedo->rightStack.size();
    }
    state["dialogs"] = {{"error", DialogState(parts.errorCanvas)},
                        {"info", DialogState(parts.infoCanvas)},
                        {"waiting", DialogState(parts.waitingCanvas)}};
    // The menu is tested before its tutorial panel is read, so without a menu both values are
    // false.
    state["menu"] = {{"visible", Active(parts.menuCanvas)},
                     {"tutorialVisible", parts.menuCanvas && Active(parts.menuCanvas->tutorialPanel)}};
    if (parts.ratingController) {
        state["ratePrompt"] = Active(parts.ratingController->rateCanvas);
        state["successPopUp"] = Active(parts.ratingController->succesfullPooup);
    }
    state["toasts"] = ToastTexts(parts.toastManager);
    state["ads"] = AdState(runtime());
    if (parts.camera) {
        state["orbitCamera"] = {{"x", parts.camera->x},
                                {"y", parts.camera->y},
                                {"distance", parts.camera->distance},
                                {"isAbleToRotate", parts.camera->isAbleToRotate}};
    }
    state["recording"] = ClipRecorderState(runtime());
    // Receives the whole object rather than returning a value, so it adds its own keys beside the
    // ones above. Coming last, it would win if a name were used twice.
    AddDesktopState(runtime(), parts, state);
}

}  // namespace Scenes
