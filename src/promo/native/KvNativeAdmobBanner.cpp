/*
 * Shows a native ad in a panel that stays hidden until one has arrived. Start attaches Setup to
 * the ad network's setup, Setup requests an ad, and the load callback stores it and raises
 * nativeLoaded. The next Update fills the widgets and opens the panel. HideMenu closes it and
 * requests another ad, whose arrival opens the panel again.
 */
#include "promo/native/KvNativeAdmobBanner.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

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
    // Without an ad unit no request goes out, and requestedUnit keeps its earlier value.
    if (!unit) return;
    requestedUnit = *unit;
    NativeAdSource::Load(*this, *unit,
                         [this](std::shared_ptr<Engine::Sandbox::NativeAd> ad,
                                std::optional<Engine::Sandbox::AdError> error) {
                             if (error || !ad) {
                                 // A result with neither ad nor error also counts as a failure and
                                 // gets a substitute error to log.
                                 HandleNativeAdFailedToLoad(error.value_or(Engine::Sandbox::AdError{0, "no ad"}));
                                 return;
                             }
                             HandleNativeAdLoaded(std::move(ad));
                         });
}

void KvNativeAdmobBanner::HandleNativeAdLoaded(std::shared_ptr<Engine::Sandbox::NativeAd> ad) {
    adNative = std::move(ad);
    // The widgets are left alone here; Update picks the flag up and does the filling.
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
    // Cleared first, so each arrived ad is filled in and shown once and does not reopen a panel
    // that was hidden afterwards.
    nativeLoaded = false;
    if (!adNative) return;
    using Engine::Sandbox::NativeAd;
    NativeAd& ad = *adNative;
    // Each call pairs a widget with its content and with the NativeAd method that registers the
    // widget's object for that asset, so the three must belong together.
    NativeAdSource::FillImage(ad, adIcon, ad.GetIconTexture(), &NativeAd::RegisterIconImageGameObject);
    NativeAdSource::FillImage(ad, adChoices, ad.GetAdChoicesLogoTexture(), &NativeAd::RegisterAdChoicesLogoGameObject);
    NativeAdSource::FillText(ad, adHeadline, ad.GetHeadlineText(), &NativeAd::RegisterHeadlineTextGameObject);
    NativeAdSource::FillText(ad, adCallToAction, ad.GetCallToActionText(), &NativeAd::RegisterCallToActionGameObject);
    NativeAdSource::FillText(ad, adAdvertiser, ad.GetAdvertiserText(), &NativeAd::RegisterAdvertiserTextGameObject);
    ShowMenu();
}

}  // namespace KorvelSdk
