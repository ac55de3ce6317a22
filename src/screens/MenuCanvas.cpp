/*
 * Runs the app menu's entries: an entry clicks, usually hides the menu, then hands its work to the
 * promotion SDK, the browser, another screen or an injected callback. Closing only deactivates the
 * menu's object, so an entry can go on using its scene and runtime afterwards. Whatever an entry
 * needs is looked up at the moment of the click, and if it is absent the entry ends there.
 */
#include "screens/MenuCanvas.h"

#include <string>

#include "core/RootController.h"
#include "core/RootView.h"
#include "core/Scene.h"
#include "core/SoundController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Browser.h"
#include "promo/config/KorvelSdkManager.h"
#include "screens/InfoCanvas.h"

namespace Main::View {

namespace {

// The SDK lives outside the editor; an editor started without it still runs its menu.
KorvelSdk::KorvelSdkManager* Sdk(Engine::Runtime& runtime, const char* entry) {
    auto* sdk = KorvelSdk::KorvelSdkManager::Instance(runtime);
    if (!sdk) Engine::Log::Error("menu {}: no SDK manager", entry);
    return sdk;
}

// Hands the configured address to the browser unchanged; the browser refuses what is not a web
// address.
void OpenConfiguredAddress(Engine::Runtime& runtime, const char* entry,
                           std::string KorvelSdk::KvCrossPromoAssetRoot::*address) {
    // The caller names the field by member pointer, so it is read only once the SDK has been
    // found.
    auto* sdk = Sdk(runtime, entry);
    if (!sdk) return;
    // The result stays in scope for the branch because a failed opening carries the message to
    // log.
    if (auto opened = runtime.GetService<Engine::Browser>().OpenUrl(sdk->crossPromoAssetsRoot.*address); !opened) {
        Engine::Log::Error("menu {}: {}", entry, opened.error().message);
    }
}

}  // namespace

void MenuCanvas::Show() { gameObject().SetActive(true); }

void MenuCanvas::PlayClick() {
    Scene* root = scene();
    // Every link is tested, so a menu without a registry or sound controller is silent but still
    // works.
    if (root && root->controller && root->controller->sound) root->controller->sound->PlayClickSound();
}

void MenuCanvas::Close() { gameObject().SetActive(false); }

void MenuCanvas::ClickButtonRateThis() {
    PlayClick();
    Close();
    if (auto* sdk = Sdk(runtime(), "rate")) sdk->Rate();
}

void MenuCanvas::ClickButtonAbout() {
    PlayClick();
    Close();
    Scene* root = scene();
    if (root && root->view && root->view->infoCanvas) root->view->infoCanvas->ShowAboutUsInfo();
}

void MenuCanvas::ClickButtonPolicy() {
    PlayClick();
    Close();
    OpenConfiguredAddress(runtime(), "privacy policy", &KorvelSdk::KvCrossPromoAssetRoot::PrivacyPolicy);
}

void MenuCanvas::ClickButtonPrivacyChoices() {
    PlayClick();
    Close();
    // Calling an empty std::function would throw, so an unset callback leaves the entry with
    // nothing more to do.
    if (privacyChoices) privacyChoices();
}

void MenuCanvas::ClickButtonHowToUse() {
    PlayClick();
    OpenConfiguredAddress(runtime(), "how to use", &KorvelSdk::KvCrossPromoAssetRoot::tutorial_url);
}

void MenuCanvas::ClickButtonTutorial() {
    PlayClick();
    Close();
    if (tutorialPanel) tutorialPanel->SetActive(true);
}

void MenuCanvas::ClickButtonShare() {
    PlayClick();
    Close();
    if (auto* sdk = Sdk(runtime(), "share")) sdk->Share();
}

void MenuCanvas::ClickButtonCancel() {
    PlayClick();
    Close();
}

// Hides only the panel; the menu, closed when the tutorial was opened, does not come back.
void MenuCanvas::CloseTutorial() {
    PlayClick();
    if (tutorialPanel) tutorialPanel->SetActive(false);
}

}  // namespace Main::View
