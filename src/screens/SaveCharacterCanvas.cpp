/*
 * Drives the export dialog: chooses which form controls to offer, then closes itself and passes
 * the chosen export to the ad gate. Each time it is enabled it works out the mode again from the
 * preview object, the skin callback and the current cape's layout. Gate callbacks hold the dialog
 * weakly and do the saving through the cape, the preview or the callbacks set from outside.
 */
#include "screens/SaveCharacterCanvas.h"

#include "core/Cape.h"
#include "core/CapeController.h"
#include "core/CharacterMain.h"
#include "core/RootController.h"
#include "core/RootView.h"
#include "core/Scene.h"
#include "core/SoundController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "promo/ads/KorvelAd.h"
#include "screens/ToastManager.h"

namespace Main::View {

namespace {

// Tolerates null, so a form control that was not authored is simply skipped.
void SetActive(Engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void SaveCharacterCanvas::Awake() {
    Scene* root = scene();
    ctrl = root ? root->controller : nullptr;
    // Also here: the dialog wakes when first shown, and a click may come before its first frame.
    character = root && root->view ? root->view->cape : nullptr;
}

void SaveCharacterCanvas::Start() {
    Scene* root = scene();
    // Looked up again, so a cape registered after Awake ran is picked up by the first frame.
    character = root && root->view ? root->view->cape : nullptr;
}

// The layout or the mode may have changed since the dialog was last shown, so the controls are
// chosen anew.
void SaveCharacterCanvas::OnEnable() { SetupPopup(); }

bool SaveCharacterCanvas::PreviewShown() const { return mainAvatarPreviewObj && mainAvatarPreviewObj->ActiveInHierarchy(); }

void SaveCharacterCanvas::SetupPopup() {
    // The preview takes precedence over skin mode, and skin mode over the cape forms; the title
    // and the controls follow the same order.
    const bool characterMode = PreviewShown();
    CapeController* capes = CapeController::Instance(runtime());
    // Without a current cape the dialog falls back to 22x17 and so offers the small forms.
    const CapeResolution layout =
        capes && capes->currentcap ? capes->currentcap->CurrentResolution : CapeResolution::C2217;
    const bool skin = !characterMode && SkinMode();
    if (tileText) tileText->text = characterMode ? "Export Character" : skin ? "Export Skin" : "Export Cape";
    SetActive(CharacterSkin, characterMode);
    SetActive(SkinGallery, skin);
    if (skin) {
        // The current cape may still have a layout in skin mode, so its forms are hidden here
        // instead of being chosen from that layout.
        for (Engine::SceneObject* form : {Cape2217, Cape6432, Cape512256, Elytra6432}) SetActive(form, false);
        return;
    }
    // The two small layouts share their forms: a 22x17 or a 64x32 cape can be exported as either.
    // A 512x256 cape or an elytra is offered its own form alone.
    const bool small = !characterMode && layout != CapeResolution::C512256 && layout != CapeResolution::Elytra6432;
    SetActive(Cape2217, small);
    SetActive(Cape6432, small);
    SetActive(Cape512256, !characterMode && layout == CapeResolution::C512256);
    SetActive(Elytra6432, !characterMode && layout == CapeResolution::Elytra6432);
}

void SaveCharacterCanvas::Hide() { gameObject().SetActive(false); }

void SaveCharacterCanvas::Click() {
    if (ctrl && ctrl->sound) ctrl->sound->PlayClickSound();
}

void SaveCharacterCanvas::ShowAdNotLoaded() {
    if (ToastManager* toasts = ToastManager::Instance(runtime())) toasts->ShowTost("Ad is not Loaded");
}

void SaveCharacterCanvas::ClickGalleryButton(int index) {
    Click();
    Hide();
    using Gate = KorvelSdk::KorvelAd::Gate;
    // The gate may call back after this dialog is destroyed, so the callbacks test a weak
    // reference before using it.
    Engine::WeakRef<SaveCharacterCanvas> self(this);
    // Tested after Hide(), so the preview object must not sit below this dialog in the hierarchy,
    // or it would count as inactive here.
    if (PreviewShown()) {
        // The timer gate's result is ignored: the preview is saved whether or not an ad appeared,
        // unlike the cape forms below.
        KorvelSdk::KorvelAd::Pass(runtime(), Gate::Timer, [self](bool) {
            if (self) self->MainCharacterSaveGallery();
        });
        return;
    }
    auto save = [self, index](bool shown) {
        if (!self) return;
        if (shown) {
            self->CharacterSaveGallery(index);
        } else {
            self->ShowAdNotLoaded();
        }
    };
    KorvelSdk::KorvelAd::Pass(runtime(), Gate::Forced, save);
}

void SaveCharacterCanvas::ClickMCPEButton() {
    if (SkinMode()) return SaveSkinBehindAd(saveSkinMCPE);
    Click();
    Hide();
    Engine::WeakRef<SaveCharacterCanvas> self(this);
    KorvelSdk::KorvelAd::Pass(runtime(), KorvelSdk::KorvelAd::Gate::Forced, [self](bool result) {
        if (self) self->CharacterSaveMCPE(result);
    });
    // The immediate gallery copy: the 22x17 form cannot hold an elytra (24x22 at (22, 10)), so an
    // elytra goes in its own form and the gallery file holds the design.
    CapeController* capes = CapeController::Instance(runtime());
    const bool elytra = capes && capes->currentcap && capes->currentcap->CurrentResolution == CapeResolution::Elytra6432;
    CharacterSaveGallery(elytra ? static_cast<int>(CapeResolution::Elytra6432) : 0);
}

void SaveCharacterCanvas::CharacterSaveMCPE(bool) {
    Engine::WeakRef<SaveCharacterCanvas> self(this);
    auto write = [self](bool shown) {
        if (!self) return;
        if (!shown) return self->ShowAdNotLoaded();
        if (self->character) self->character->SaveMCPE();
    };
    KorvelSdk::KorvelAd::Pass(runtime(), KorvelSdk::KorvelAd::Gate::Forced, write);
}

void SaveCharacterCanvas::ClickSkinGalleryButton() { SaveSkinBehindAd(saveSkinGallery); }

void SaveCharacterCanvas::SaveSkinBehindAd(const std::function<void()>& save) {
    Click();
    Hide();
    Engine::WeakRef<SaveCharacterCanvas> self(this);
    // The callback keeps its own copy of save, so the export still runs if the member it came from
    // is reassigned while the ad is up.
    KorvelSdk::KorvelAd::Pass(runtime(), KorvelSdk::KorvelAd::Gate::Forced, [self, save](bool shown) {
        if (!self) return;
        if (!shown) return self->ShowAdNotLoaded();
        if (save) save();
    });
}

void SaveCharacterCanvas::ClickCloseButton() {
    Click();
    Hide();
}

void SaveCharacterCanvas::CharacterSaveGallery(int index) {
    if (character) character->SaveGallery(index);
    Engine::Log::Info("CharacterSaveGallery => {}", index);
}

void SaveCharacterCanvas::MainCharacterSaveGallery() {
    // The preview is found through its component on the authored object; without either, the
    // export ends with a log entry.
    auto* preview = mainAvatarPreviewObj ? mainAvatarPreviewObj->GetComponent<CharacterMain>() : nullptr;
    if (!preview) {
        Engine::Log::Error("there is no character preview to save in this scene");
        return;
    }
    preview->SaveGallery();
}

}  // namespace Main::View
