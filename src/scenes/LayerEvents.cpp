/*
 * Joins models and controllers to the screens through callbacks, so that the lower layers need not
 * know the screens. ConnectEditorEvents installs the listeners and passes the SDK manager, if
 * there is one, to ConnectSdkToScreens. Export outcomes reported by the cape end in
 * ShowExportOutcome, which picks the screen to show. Editor callbacks hold weak references and the
 * SDK ones look their screen up per call, so a screen that is gone leads to no action or a
 * default.
 */
#include "scenes/LayerEvents.h"

#include "core/CameraController.h"
#include "core/Cape.h"
#include "core/ColorController.h"
#include "core/RootController.h"
#include "core/RootView.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Text.h"
#include "promo/config/KorvelSdkManager.h"
#include "scenes/EditorParts.h"
#include "screens/ColorPickerNewCanvas.h"
#include "screens/ErrorCanvas.h"
#include "screens/InfoCanvas.h"
#include "screens/MasterCanvas.h"
#include "screens/NewCharacterCanvas.h"
#include "screens/RatingController.h"
#include "screens/Review.h"
#include "screens/ToastManager.h"

namespace Scenes {

namespace {

using Main::View::ExportOutcome;

// Turns a component pointer into its object and passes null through, so optional screens need no
// check at the call.
template <typename T>
Engine::SceneObject* ObjectOf(T* component) {
    return component ? &component->gameObject() : nullptr;
}

}  // namespace

// The dialogs are looked up in the view registry when the outcome arrives, as the screens do.
void ShowExportOutcome(Engine::Runtime& runtime, const Engine::WeakRef<Main::View::RootView>& view,
                       ExportOutcome outcome) {
    auto* rating = Main::Controller::RatingController::instance(runtime);
    Main::View::ErrorCanvas* errors = view ? view->errorCanvas : nullptr;
    switch (outcome) {
    case ExportOutcome::RatingOffered:
        // The user hears about a finished export through the rating prompt until they have rated.
        if (rating && rating->Rate() == 0) rating->ShowRateCanvas();
        // An answer other than 0 from Rate() means that this outcome shows nothing.
        break;
    case ExportOutcome::GallerySaved:
        // The pop-up belongs to the rating controller, so without that controller a successful
        // save stays silent.
        if (rating && rating->succesfullPooup) rating->succesfullPooup->SetActive(true);
        break;
    case ExportOutcome::GallerySaveFailed:
        if (errors) errors->ShowCantSaveGallerySkinError();
        break;
    case ExportOutcome::GameSkinSaveFailed:
        if (errors) errors->ShowCantSaveMCPESkinError();
        break;
    case ExportOutcome::GameSkinSaved:
        if (view && view->infoCanvas) view->infoCanvas->ShowMCPEExportSuccessInfo();
        break;
    }
}

void ConnectEditorEvents(Engine::Runtime& runtime, const EditorParts& parts) {
    // The listeners below copy these weak references. A raw pointer would dangle if a model
    // reported something after its screen was destroyed.
    Engine::WeakRef<Main::View::MasterCanvas> master(parts.masterCanvas);
    Engine::WeakRef<Main::View::ColorPickerNewCanvas> picker(parts.colorPicker);
    Engine::WeakRef<Main::View::RootView> view(parts.view);

    if (Main::View::Cape* cape = parts.cape) {
        cape->headerTextChanged.Add([master](const std::string& text) {
            if (master && master->HeaderText) master->HeaderText->text = text;
        });
        // The runtime is captured by reference and must outlive the cape's listeners.
        cape->exportReported.Add(
            [&runtime, view](ExportOutcome outcome) { ShowExportOutcome(runtime, view, outcome); });
        cape->autosaveSetAside.Add([view](const std::string& problem, const std::string& keptAs) {
            if (!view || !view->errorCanvas) return;
            // The problem has to be a verb phrase to fit the sentence: "is damaged" gives "The
            // saved design (autosave.png) is damaged and could not be opened."
            std::string info = "The saved design (autosave.png) " + problem + " and could not be opened.";
            // An empty keptAs means that the file could not be moved aside, so no name is shown.
            info += keptAs.empty() ? " It could not be moved aside." : " It was kept as " + keptAs + ".";
            view->errorCanvas->ShowCustomError("Saved design damaged", info + " You start from the default design.");
        });
    }
    if (Main::Controller::ColorController* color = parts.color) {
        color->colorPicker = ObjectOf(parts.colorPicker);
        // White stands in when the picker is gone, so the caller still gets a colour.
        color->pickerColor = [picker] { return picker ? picker->currentColor : Engine::Color::White(); };
        color->currentColorChanged.Add([master](Engine::Color c) {
            if (master) master->UpdateButtonColor(c);
        });
        // The opposite direction to pickerColor: a colour chosen outside the picker is passed to
        // it, so that the picker does not go on showing the old one.
        color->outsideColorChosen.Add([picker](Engine::Color c) {
            if (picker) picker->SyncOutsideColor(c);
        });
    }
    if (parts.camera) {
        parts.camera->isEditorShowing = [master] { return master && master->isEditorShowing; };
    }
    if (Main::Controller::RootController* registry = parts.controller) {
        registry->colorPickerObject = ObjectOf(parts.colorPicker);
        registry->newCharacterObject = ObjectOf(parts.newCharacter);
    }
    if (auto* sdk = KorvelSdk::KorvelSdkManager::Instance(runtime)) ConnectSdkToScreens(runtime, *sdk);
}

void ConnectSdkToScreens(Engine::Runtime& runtime, KorvelSdk::KorvelSdkManager& manager) {
    // The manager outlives scenes: the screens are found when they are needed.
    manager.directReview = [&runtime] {
        Review* review = Review::Instance(runtime);
        if (review) review->Rate();
        // True means that a review screen was found and asked, not that the user has rated.
        return review != nullptr;
    };
    manager.showToast = [&runtime](const std::string& text) {
        if (ToastManager* toasts = ToastManager::Instance(runtime)) toasts->ShowTost(text);
    };
}

}  // namespace Scenes
