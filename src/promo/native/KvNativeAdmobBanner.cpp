#include "promo/native/KvNativeAdmobBanner.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace KorvelSdk {

void KvNativeAdmobBanner::Awake() {
    if (adNativePanel) adNativePanel->SetActive(false);
}

void KvNativeAdmobBanner::Start() {
    if (!NativeAdSource::AttachToSetup(*this, [this] { Setup(); }))
        Engine::Log::Error("native ad panel {}: no ad network adapter", gameObject().name);
}

void KvNativeAdmobBanner::Setup() { RequestNativeAd(); }

void KvNativeAdmobBanner::RequestNativeAd() {
    auto unit = NativeAdSource::PickAdUnit(runtime(), random);
    if (!unit) return;
    requestedUnit = *unit;
    NativeAdSource::Load(*this, *unit,
                         [this](std::shared_ptr<Engine::Sandbox::NativeAd> ad,
                                std::optional<Engine::Sandbox::AdError> error) {
                             if (error || !ad) {
                                 HandleNativeAdFailedToLoad(error.value_or(Engine::Sandbox::AdError{0, "no ad"}));
                                 return;
                             }
                             HandleNativeAdLoaded(std::move(ad));
                         });
}

void KvNativeAdmobBanner::HandleNativeAdLoaded(std::shared_ptr<Engine::Sandbox::NativeAd> ad) {
    adNative = std::move(ad);
    nativeLoaded = true;
}

void KvNativeAdmobBanner::HandleNativeAdFailedToLoad(const Engine::Sandbox::AdError& error) {
    Engine::Log::Info("Native ad failed to load: {}", error.ToString());
}

void KvNativeAdmobBanner::ShowMenu() {
    if (adNativePanel) adNativePanel->SetActive(true);
}

void KvNativeAdmobBanner::HideMenu() {
    if (adNativePanel) adNativePanel->SetActive(false);
    RequestNativeAd();
}

void KvNativeAdmobBanner::Update() {
    if (!nativeLoaded) return;
    nativeLoaded = false;
    if (!adNative) return;
    NativeAdSource::ShowTexture(adIcon, adNative->GetIconTexture());
    NativeAdSource::ShowTexture(adChoices, adNative->GetAdChoicesLogoTexture());
    NativeAdSource::ShowText(adHeadline, adNative->GetHeadlineText());
    NativeAdSource::ShowText(adAdvertiser, adNative->GetAdvertiserText());
    NativeAdSource::ShowText(adCallToAction, adNative->GetCallToActionText());
    if (adIcon) adNative->RegisterIconImageGameObject(adIcon->gameObject());
    if (adChoices) adNative->RegisterAdChoicesLogoGameObject(adChoices->gameObject());
    if (adHeadline) adNative->RegisterHeadlineTextGameObject(adHeadline->gameObject());
    if (adCallToAction) adNative->RegisterCallToActionGameObject(adCallToAction->gameObject());
    if (adAdvertiser) adNative->RegisterAdvertiserTextGameObject(adAdvertiser->gameObject());
    ShowMenu();
}

}  // namespace KorvelSdk
