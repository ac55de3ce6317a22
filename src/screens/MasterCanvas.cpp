/*
 * Turns the main screen's buttons into calls on the controllers, popups and other screens. Awake
 * caches the root controller in ctrl, then Start groups the tool buttons and selects the pencil.
 * Tool buttons go through SelectTool, which clears the group before it activates one tool. Some
 * buttons pass an ad gate first and do their work in its callback, while others do the work and
 * pass the gate last. Callbacks kept for later hold a weak reference and do nothing once this
 * screen is gone.
 */
#include "screens/MasterCanvas.h"

#include "core/BucketController.h"
#include "core/CameraController.h"
#include "core/Cape.h"
#include "core/CapeController.h"
#include "core/ClothingController.h"
#include "core/DropperController.h"
#include "core/EraserController.h"
#include "core/PencilController.h"
#include "core/RootController.h"
#include "core/RootView.h"
#include "core/Scene.h"
#include "core/SoundController.h"
#include "core/UndoRedoController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Connectivity.h"
#include "engine/platform/FilePicker.h"
#include "engine/platform/ImageLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "promo/ads/KorvelAd.h"
#include "promo/config/KorvelSdkManager.h"
#include "screens/CapeCatalogue.h"
#include "screens/CircleButton.h"
#include "screens/ColorOptionCanvas.h"
#include "screens/MenuCanvas.h"
#include "screens/NewCharacterController.h"
#include "screens/SaveCharacterCanvas.h"
#include "screens/ToastManager.h"
#include "storage/PictureProblem.h"

namespace Main::View {

namespace {

using Gate = KorvelSdk::KorvelAd::Gate;

// Switches the whole scene object that carries the component, which is how the tools are started
// and stopped.
void SetObjectActive(Engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

void SetActive(Engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Goes by the object's own flag, so a second flip undoes the first.
void Flip(Engine::SceneObject* object) {
    if (object) object->SetActive(!object->activeSelf());
}

// Width and height must both match in this order: 32x64 does not pass for 64x32.
bool SizeIs(const Engine::Texture& texture, int width, int height) {
    return texture.width() == width && texture.height() == height;
}

}  // namespace

// Without a root controller ctrl stays null, so code that uses it has to check first.
void MasterCanvas::Awake() {
    Scene* root = scene();
    ctrl = root ? root->controller : nullptr;
}

void MasterCanvas::Start() {
    // The group must be filled before InitFirstMode, whose DeselectAll walks it.
    InitButtonGroup();
    InitFirstMode();
    // The check first runs after 5 seconds and then every 5, so a popup closed while still offline
    // comes back at the next check.
    InvokeRepeating("CheckInterNetConnection", 5.0f, 5.0f, &MasterCanvas::CheckInterNetConnection);
}

// The back key held down asks whether to leave; while a file pick is open it belongs to the picker.
// (A press that closed a panel never reaches the world: the panel's escape action used it up.)
void MasterCanvas::Update() {
    const Engine::WorldInput input = runtime().GetService<Engine::Input>().world();
    // A tap shorter than a frame was held down too.
    if (!input.GetKey(Engine::KeyCode::Escape) && !input.GetKeyDown(Engine::KeyCode::Escape)) return;
    if (runtime().GetService<Engine::FilePicker>().pending()) return;
    SetActive(exitPopup, true);
}

void MasterCanvas::CheckInterNetConnection() {
    if (runtime().GetService<Engine::Connectivity>().internetReachability() ==
        Engine::NetworkReachability::NotReachable) {
        SetActive(internetconnectionPopup, true);
    }
}

// Tints the image on the colour button's own object; a button without an image there is left
// alone.
void MasterCanvas::UpdateButtonColor(Engine::Color color) {
    if (!buttonColor) return;
    if (auto* image = buttonColor->gameObject().GetComponent<Engine::Image>()) image->color = color;
}

void MasterCanvas::InitButtonGroup() {
    // Only buttons listed here lose their mark when another tool is chosen. The body button is not
    // among them, because its mark follows cnt. Entries may be null, as DeselectAll skips those.
    toggleGroup = {buttonPencil, buttonBucket, buttonDropper, buttonEraser, buttonRotate};
}

// Takes the same steps as SelectTool with the pencil, but without the click, so the editor starts
// silently.
void MasterCanvas::InitFirstMode() {
    DeselectAll();
    if (buttonPencil) buttonPencil->MarkSelected();
    DisableGroupControllers();
    if (ctrl) SetObjectActive(ctrl->pencil, true);
}

// Clears the marks on the buttons; the tools' objects are switched off separately in
// DisableGroupControllers, so a change of tool needs both calls.
void MasterCanvas::DeselectAll() {
    for (CircleButton* button : toggleGroup) {
        if (button) button->MarkDeselected();
    }
    DeselectBrushTools();
}

void MasterCanvas::DisableGroupControllers() {
    if (!ctrl) return;
    SetObjectActive(ctrl->pencil, false);
    SetObjectActive(ctrl->bucket, false);
    SetObjectActive(ctrl->eraser, false);
    SetObjectActive(ctrl->dropper, false);
    DisableBrushTools();
}

void MasterCanvas::Click() {
    if (ctrl && ctrl->sound) ctrl->sound->PlayClickSound();
}

// Everything is switched off before the chosen tool is switched on, so at most one of the pencil,
// bucket, eraser and dropper is left active. In the opposite order the new tool would be switched
// off again. A null tool leaves all four off while its button is still marked.
void MasterCanvas::SelectTool(CircleButton* button, Engine::Component* tool) {
    Click();
    DeselectAll();
    if (button) button->MarkSelected();
    DisableGroupControllers();
    SetObjectActive(tool, true);
}

// --- tools ---

void MasterCanvas::ClickButtonPencil() { ClickButtonPencilDelegate(); }
// The button methods here forward to delegates that do the work; the body switch calls the rotate
// delegate directly.
void MasterCanvas::ClickButtonBucket() { ClickButtonBucketDelegate(); }
void MasterCanvas::ClickButtonDropper() { ClickButtonDropperDelegate(); }
void MasterCanvas::ClickButtonEraser() { ClickButtonEraserDelegate(); }
void MasterCanvas::ClickButtonRotate() { ClickButtonRotateDelegate(); }
void MasterCanvas::ClickButtonColor() { ClickButtonColorDelegate(); }
void MasterCanvas::ClickButtonClothing() { ClickButtonClothingDelegate(); }
void MasterCanvas::ClickButtonGridDelegate() { ClickButtonClothing(); }
void MasterCanvas::ClickButtonGridPanel() {}

// If the controller is missing the button is still marked, but no tool becomes active.
void MasterCanvas::ClickButtonPencilDelegate() { SelectTool(buttonPencil, ctrl ? ctrl->pencil : nullptr); }
void MasterCanvas::ClickButtonBucketDelegate() { SelectTool(buttonBucket, ctrl ? ctrl->bucket : nullptr); }
void MasterCanvas::ClickButtonDropperDelegate() { SelectTool(buttonDropper, ctrl ? ctrl->dropper : nullptr); }
void MasterCanvas::ClickButtonEraserDelegate() { SelectTool(buttonEraser, ctrl ? ctrl->eraser : nullptr); }
// No tool is active, so drags on the model only turn the camera.
void MasterCanvas::ClickButtonRotateDelegate() { SelectTool(buttonRotate, nullptr); }

// This does not go through SelectTool, so the tool in use stays selected while a colour is chosen.
void MasterCanvas::ClickButtonColorDelegate() {
    Click();
    Scene* root = scene();
    if (root && root->view && root->view->colorOptionCanvas)
        root->view->colorOptionCanvas->gameObject().SetActive(true);
}

void MasterCanvas::ClickButtonClothingDelegate() {
    Click();
    if (ctrl && ctrl->clothing) ctrl->clothing->ToggleClothing();
}

void MasterCanvas::ClickButtonZoomIn() {
    Click();
    if (ctrl && ctrl->camera) ctrl->camera->ZoomIn();
}

void MasterCanvas::ClickButtonZoomOut() {
    Click();
    if (ctrl && ctrl->camera) ctrl->camera->ZoomOut();
}

void MasterCanvas::ClickButtonUndo() {
    Click();
    if (ctrl && ctrl->undoRedo) ctrl->undoRedo->Undo();
}

void MasterCanvas::ClickButtonRedo() {
    Click();
    if (ctrl && ctrl->undoRedo) ctrl->undoRedo->Redo();
}

// The button's mark is the record of whether the grid is on: a marked button turns the grid off
// and loses its mark, an unmarked one does the reverse. Without a button or a current cape neither
// changes, but the gate is still passed.
void MasterCanvas::GridsOnOff(CircleButton* CB) {
    CapeController* capes = CapeController::Instance(runtime());
    Cape* cape = capes ? capes->currentcap : nullptr;
    if (CB && cape) {
        if (CB->isMarked) {
            cape->OnClickGridOnOff(false);
            CB->MarkDeselected();
        } else {
            cape->OnClickGridOnOff(true);
            CB->MarkSelected();
        }
    }
    KorvelSdk::KorvelAd::Pass(runtime(), Gate::Timer);
}

// --- body and cape ---

void MasterCanvas::ClickButtonBody() {
    // The delegate flips the screens and cnt then only drives the button's mark: from 0 the press
    // marks it and stores 1, and the next press clears it and stores 0. Calling the delegate alone
    // would flip the screens and leave the mark behind.
    ClickButtonBodyDelegate();
    if (cnt != 0) {
        if (buttonBody) buttonBody->MarkDeselected();
        cnt = 0;
    } else {
        if (buttonBody) buttonBody->MarkSelected();
        cnt = 1;
    }
    KorvelSdk::KorvelAd::Pass(runtime(), Gate::Timer);
}

void MasterCanvas::ClickButtonBodyDelegate() {
    // The current cape is saved before the flip, whichever side is showing.
    if (CapeController* capes = CapeController::Instance(runtime()); capes && capes->currentcap) {
        capes->currentcap->AutoSave();
    }
    Click();
    // The objects are flipped, not set, so the two sides must start out opposite. With
    // mainCharecter on and mainCap off, one press swaps them and the next swaps them back. Code
    // that switches just one of these objects elsewhere would leave it out of step with the rest.
    for (Engine::SceneObject* object :
         {mainCharecter, mainCap, leftPanel, rightPanel, button_new_for_cape, button_new, button_cap, button_grid}) {
        Flip(object);
    }
    // Ending on rotate leaves the group's paint tools off after the switch.
    ClickButtonRotateDelegate();
}

// --- screens behind an ad gate ---

// The action runs when the timed gate's flow ends, whatever its result.
void MasterCanvas::AfterTimedGate(void (MasterCanvas::*action)()) {
    // The gate may finish after this screen is destroyed, so the callback holds a weak reference
    // and drops the action in that case.
    KorvelSdk::KorvelAd::Pass(runtime(), Gate::Timer, [self = Engine::WeakRef<MasterCanvas>(this), action](bool) {
        if (self) (self.get()->*action)();
    });
}

// The click sound is in the delegate, so it plays when the gate's flow ends and not at the press.
void MasterCanvas::ClickButtonMenu() { AfterTimedGate(&MasterCanvas::ClickButtonMenuDelegate); }

void MasterCanvas::ClickButtonMenuDelegate() {
    Click();
    Scene* root = scene();
    if (root && root->view && root->view->menuCanvas) root->view->menuCanvas->Show();
}

void MasterCanvas::ClickButtonNew() { AfterTimedGate(&MasterCanvas::ClickButtonNewDelegate); }

void MasterCanvas::ClickButtonNewDelegate() {
    Click();
    if (!ctrl || !ctrl->newCharacter) {
        Engine::Log::Info("there is no new-skin screen in this scene");
        return;
    }
    ctrl->newCharacter->OpenNewCharacterView();
}

void MasterCanvas::ClickButtonCapePick() { AfterTimedGate(&MasterCanvas::ClickButtonCapePickDelegate); }

void MasterCanvas::ClickButtonCapePickDelegate() {
    Click();
    SetActive(capePickFromGalleryPopup, true);
}

void MasterCanvas::ClickButtonSave() { AfterTimedGate(&MasterCanvas::ClickButtonSaveDelegate); }

void MasterCanvas::ClickButtonSaveDelegate() {
    Click();
    Scene* root = scene();
    SaveCharacterCanvas* dialog = root && root->view ? root->view->saveCharacter : nullptr;
    if (dialog) dialog->gameObject().SetActive(true);
}

// The panel opens first and the gate gets no callback, so nothing on this screen waits for the
// gate's result.
void MasterCanvas::OnClickSelectThemeButton() {
    SetActive(selectThemePanel, true);
    KorvelSdk::KorvelAd::Pass(runtime(), Gate::Timer);
}

void MasterCanvas::OnClickTutorialButton() { SetActive(tutorialPanel, true); }

// The flag and both lists of screens change together here and in the way back; code that switches
// only one of them would leave isEditorShowing untrue.
void MasterCanvas::OnClickCollectionView() {
    isEditorShowing = false;
    for (Engine::SceneObject* object : EditorScreens) SetActive(object, false);
    for (Engine::SceneObject* object : CollectionScreens) SetActive(object, true);
    KorvelSdk::KorvelAd::Pass(runtime(), Gate::Timer);
}

void MasterCanvas::OnClickBackFromCollectionView() {
    isEditorShowing = true;
    // Every editor screen is switched on, even one that was off when the collection was opened.
    for (Engine::SceneObject* object : EditorScreens) SetActive(object, true);
    for (Engine::SceneObject* object : CollectionScreens) SetActive(object, false);
}

void MasterCanvas::OnClickCapSelectionButton() {
    CapeController* capes = CapeController::Instance(runtime());
    if (!capes) return;
    // The page is reset before the catalogue is shown and set up, so both steps find page 1.
    capes->pageNum = 1;
    SetActive(capes->onlineCapCatalogue, true);
    if (!capes->onlineCapCatalogue) Engine::Log::Info("there is no cape catalogue in this scene");
    if (auto* catalogue = capes->onlineCapCatalogue ? capes->onlineCapCatalogue->GetComponent<CapeCatalogue>() : nullptr)
        catalogue->OnStartSetUp();
}

// --- new layouts ---

void MasterCanvas::NewLayout(int layout) {
    // The gate's result is ignored, so the new layout is made whether or not an ad was shown. The
    // layout travels as an int and is cast back unchecked, so callers must pass the value of a
    // CapeResolution. The popup closes even when there is no current cape.
    auto act = [self = Engine::WeakRef<MasterCanvas>(this), layout](bool) {
        if (!self) return;
        CapeController* capes = CapeController::Instance(self->runtime());
        if (capes && capes->currentcap) capes->currentcap->NewSetup(CapeResolution(layout));
        self->OnclickCapePickFromGalleryCancelButton();
    };
    KorvelSdk::KorvelAd::Pass(runtime(), Gate::Forced, act);
}

void MasterCanvas::CreateNewCape2217() { NewLayout(int(CapeResolution::C2217)); }
void MasterCanvas::CreateNewCape6432() { NewLayout(int(CapeResolution::C6432)); }
void MasterCanvas::CreateNewCape512256() { NewLayout(int(CapeResolution::C512256)); }
void MasterCanvas::CreateNewElytra6432() { NewLayout(int(CapeResolution::Elytra6432)); }

// --- gallery import ---

void MasterCanvas::PickPicture(std::function<void(const std::shared_ptr<Engine::Texture>&)> accept) {
    // The answer arrives through the callback, so nothing after this request may count on a
    // picture. The accept function runs only after a successful load; a cancelled pick, a
    // destroyed screen or a failed load ends before it.
    runtime().GetService<Engine::FilePicker>().Request(
        kPickTitle, kPickMimeType,
        [self = Engine::WeakRef<MasterCanvas>(this),
         accept = std::move(accept)](std::optional<std::filesystem::path> path) {
            if (!self || !path) return;  // cancelled
            auto texture = Engine::ImageLoader::LoadImageAtPath(*path, kPickMaxSize);
            if (!texture) {
                Engine::Log::Info("Couldn't load texture from {}", path->string());
                // Nothing changes; the user learns which file and why.
                if (ToastManager* toasts = ToastManager::Instance(self->runtime())) {
                    toasts->ShowTost(path->filename().string() + " " +
                                     PictureProblem(texture.error().message, path->string()));
                }
                return;
            }
            accept(*texture);
        });
}

void MasterCanvas::OnclickCapePickFromGalleryButton(int index) {
    // The index tells which popup to close: 0 for the pick popup, and any other value for the
    // not-supported notice, so that a new try can start from there.
    SetActive(index == 0 ? capePickFromGalleryPopup : capePickFromGalleryNotSupported, false);
    PickPicture([self = Engine::WeakRef<MasterCanvas>(this)](const std::shared_ptr<Engine::Texture>& texture) {
        if (!self) return;
        CapeController* capes = CapeController::Instance(self->runtime());
        // Only the exact sizes 22x17, 64x32 and 512x256 are taken, the same three that the new
        // cape layouts are named after. A loaded texture of 64x64 brings up the notice, and so
        // does a missing cape controller.
        if (capes && (SizeIs(*texture, 22, 17) || SizeIs(*texture, 64, 32) || SizeIs(*texture, 512, 256))) {
            capes->ChangePickCapeTexture(texture);
        } else {
            SetActive(self->capePickFromGalleryNotSupported, true);
        }
    });
}

void MasterCanvas::OnclickElytraPickFromGalleryButton() {
    // With no index to tell where the press came from, both popups are closed.
    SetActive(capePickFromGalleryPopup, false);
    SetActive(capePickFromGalleryNotSupported, false);
    PickPicture([self = Engine::WeakRef<MasterCanvas>(this)](const std::shared_ptr<Engine::Texture>& texture) {
        if (!self) return;
        CapeController* capes = CapeController::Instance(self->runtime());
        // An elytra has a single accepted size, so a 22x17 picture that suits a cape is refused
        // here.
        if (capes && SizeIs(*texture, 64, 32)) {
            capes->ChangePickElytraTexture(texture);
        } else {
            SetActive(self->capePickFromGalleryNotSupported, true);
        }
    });
}

// NewLayout also ends with this call, so the click is heard again when a new layout has been made.
void MasterCanvas::OnclickCapePickFromGalleryCancelButton() {
    Click();
    SetActive(capePickFromGalleryPopup, false);
}

void MasterCanvas::OnClickCapePickFromGalleryNotSupportedCancelButton() {
    Click();
    SetActive(capePickFromGalleryNotSupported, false);
}

// --- support, more apps, exit ---

void MasterCanvas::ClickButtonTriggeredAd() {
    Click();
    // Built on the first press and kept, so later presses pass the same callback. Its flag only
    // chooses between the thanks and the notice that no ad was loaded.
    if (!triggeredAdCallback) {
        triggeredAdCallback = [self = Engine::WeakRef<MasterCanvas>(this)](bool shown) {
            if (!self) return;
            if (ToastManager* toasts = ToastManager::Instance(self->runtime())) {
                toasts->ShowTost(shown ? "Thank You For Your Support" : "Ad is not Loaded");
            }
        };
    }
    KorvelSdk::KorvelAd::Pass(runtime(), Gate::Forced, triggeredAdCallback);
}

void MasterCanvas::ClickButtonFarvio() {
    Click();
    if (auto* sdk = KorvelSdk::KorvelSdkManager::Instance(runtime())) sdk->MoreApps();
}

void MasterCanvas::ClickButtonCloseFarvio() {
    Click();
    if (farvioPanel) farvioPanel->gameObject().SetActive(false);
}

// Quits at once, with no click sound or ad gate before it.
void MasterCanvas::OnClickexitYes() { runtime().GetService<Engine::Application>().Quit(); }

void MasterCanvas::CloseExitPopup() {
    Click();
    SetActive(exitPopup, false);
}

void MasterCanvas::CloseInternetPopup() {
    Click();
    SetActive(internetconnectionPopup, false);
}

}  // namespace Main::View
