/*
 * Carries out the choice of a new character skin. The default skin is loaded straight into the
 * character, while the other sources are callbacks that may be unset. References to the
 * controller, the character and its body parts are taken lazily and shared by the handlers. A
 * choice ends with the timed ad gate, after its own work has been started; the two cancel handlers
 * skip it.
 */
#include "screens/NewCharacterCanvas.h"

#include "core/BodyPart.h"
#include "core/Character.h"
#include "core/RootController.h"
#include "core/RootView.h"
#include "core/Scene.h"
#include "core/SoundController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "promo/ads/KorvelAd.h"
#include "screens/CatalogCanvas.h"
#include "screens/NewCharacterController.h"
#include "screens/WaitingCanvas.h"

namespace Main::View {

namespace {

// Calling an empty std::function would throw, so an unset source is logged under the given
// description instead.
template <typename F, typename... Args>
void CallSource(const F& source, const char* what, Args&&... args) {
    if (source) {
        source(std::forward<Args>(args)...);
    } else {
        Engine::Log::Error("no skin model takes {}", what);
    }
}

}  // namespace

void NewCharacterCanvas::Awake() { TakeReferences(); }

void NewCharacterCanvas::TakeReferences() {
    // Repeats the lookup until both are found, so a call made too early does no lasting harm. The
    // controller is kept even when the view has no character yet.
    if (ctrl && character) return;
    Scene* root = scene();
    if (!root) return;
    ctrl = root->controller;
    if (root->view && root->view->character) {
        character = root->view->character;
        InitBodyParts();
    }
}

void NewCharacterCanvas::InitBodyParts() {
    // Cleared first, so a repeated call does not list parts twice and a missing character leaves
    // the list empty.
    bodyParts.clear();
    if (character) bodyParts = character->gameObject().GetComponentsInChildren<BodyPart>(true);
}

void NewCharacterCanvas::ReloadBodyPartsData() {
    TakeReferences();
    for (BodyPart* part : bodyParts) {
        if (part && part->HasPixelsData()) part->RefreshSkinData();
    }
}

Engine::InputField* NewCharacterCanvas::NameField() const {
    return onlineNameCanvas ? onlineNameCanvas->gameObject().GetComponentInChildren<Engine::InputField>(true) : nullptr;
}

void NewCharacterCanvas::Click() {
    TakeReferences();
    if (ctrl && ctrl->sound) ctrl->sound->PlayClickSound();
}

void NewCharacterCanvas::Close() {
    TakeReferences();
    // Without the controller that normally closes the screen, it hides itself directly.
    if (ctrl && ctrl->newCharacter) {
        ctrl->newCharacter->CloseNewCharacterView();
    } else {
        gameObject().SetActive(false);
    }
}

void NewCharacterCanvas::Ad() { KorvelSdk::KorvelAd::Pass(runtime(), KorvelSdk::KorvelAd::Gate::Timer); }

void NewCharacterCanvas::ShowWaiting() {
    Scene* root = scene();
    if (root && root->view && root->view->waitingCanvas) root->view->waitingCanvas->ShowLoadingSkinOnlineWaiting();
}

void NewCharacterCanvas::SetNameScreenShown(bool shown) {
    if (!onlineNameCanvas) return;
    onlineNameCanvas->gameObject().SetActive(shown);
    // The name can be typed straight away.
    if (Engine::InputField* field = NameField(); shown && field) field->ActivateInputField();
}

void NewCharacterCanvas::ClickSteveButton() {
    TakeReferences();
    // The skin must be loaded before the body parts re-read their pixels, or they would pick up
    // the previous one.
    if (character) character->LoadSteveSkin();
    ReloadBodyPartsData();
    Click();
    Close();
    Ad();
}

void NewCharacterCanvas::ClickMCPEButton() {
    Click();
    Close();
    CallSource(skins.LoadMCPE, "the game's skin");
    Ad();
}

void NewCharacterCanvas::ClickGalleryButton() {
    Click();
    Close();
    CallSource(skins.LoadSkinGallery, "a gallery picture");
    Ad();
}

void NewCharacterCanvas::ClickSearchOnlineButton() {
    Click();
    Close();
    SetNameScreenShown(true);
    Ad();
}

void NewCharacterCanvas::ClickSearchOnlineConfirm() {
    Engine::InputField* field = NameField();
    // Without a field the name is empty, and it is passed to the source as it is.
    std::string name = field ? field->text() : std::string();
    // The waiting screen goes up before the source is called, so it already shows when the loading
    // begins.
    ShowWaiting();
    CallSource(skins.LoadSkinOnine, "a player's skin", name);
    Click();
    // Only the name sub-screen needs hiding, since this screen was closed when the search was
    // opened.
    SetNameScreenShown(false);
    Ad();
}

void NewCharacterCanvas::ClickSearchOnlineCancel() {
    Click();
    SetNameScreenShown(false);
}

void NewCharacterCanvas::ClickRandomOnlineButton() {
    ShowWaiting();
    CallSource(skins.LoadRandomSkinOnine, "a random player's skin");
    Click();
    Close();
    Ad();
}

void NewCharacterCanvas::ClickCatalogButton() {
    if (catalogCanvas) catalogCanvas->Show();
    Click();
    Close();
    Ad();
}

void NewCharacterCanvas::ClickButtonCancel() {
    Click();
    Close();
}

}  // namespace Main::View
