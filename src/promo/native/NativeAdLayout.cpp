#include "promo/native/NativeAdLayout.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace KorvelSdk {

void NativeAdLayout::Awake() {
    if (adContainer && adContainer != &gameObject()) adContainer->SetActive(false);
}

void NativeAdLayout::Start() {
    if (!NativeAdSource::AttachToSetup(*this, [this] { Setup(); }))
        Engine::Log::Error("native ad layout {}: no ad network adapter", gameObject().name);
}

void NativeAdLayout::Setup() {
    // A new set-up starts one cycle afresh.
    CancelInvoke("Refreshad");
    RequestNativeAd();
}

void NativeAdLayout::RequestNativeAd() {
    Engine::Log::Info("requestedthenate");
    auto unit = NativeAdSource::PickAdUnit(runtime(), random);
    if (!unit) return;
    requestedUnit = *unit;
    NativeAdSource::Load(*this, *unit,
                         [this](std::shared_ptr<Engine::Sandbox::NativeAd> ad,
                                std::optional<Engine::Sandbox::AdError> error) {
                             if (error || !ad) {
                                 Engine::Log::Info("nateadfailed");
                                 return;
                             }
                             Engine::Log::Info("Native ad loaded.");
                             nativeAd = std::move(ad);
                             nativeAdLoaded = true;
                         });
}

void NativeAdLayout::Update() {
    if (!nativeAdLoaded) return;
    nativeAdLoaded = false;
    if (!nativeAd) return;
    Fill(*nativeAd);
    ++filled;
    if (adContainer) adContainer->SetActive(true);
    Invoke("Refreshad", kRefreshSeconds, &NativeAdLayout::RequestNativeAd);
}

void NativeAdLayout::FillIcon(Engine::Sandbox::NativeAd& ad, Engine::Image* icon) {
    if (!icon) return;
    NativeAdSource::ShowTexture(icon, ad.GetIconTexture());
    ad.RegisterIconImageGameObject(icon->gameObject());
}

void NativeAdLayout::FillChoices(Engine::Sandbox::NativeAd& ad, Engine::Image* choices) {
    if (!choices) return;
    NativeAdSource::ShowTexture(choices, ad.GetAdChoicesLogoTexture());
    ad.RegisterAdChoicesLogoGameObject(choices->gameObject());
}

void NativeAdLayout::FillTitle(Engine::Sandbox::NativeAd& ad, Engine::Text* title) {
    if (!title) return;
    title->text = ad.GetHeadlineText();
    ad.RegisterHeadlineTextGameObject(title->gameObject());
}

void NativeAdLayout::FillCallToAction(Engine::Sandbox::NativeAd& ad, Engine::Text* callToAction) {
    if (!callToAction) return;
    callToAction->text = ad.GetCallToActionText();
    ad.RegisterCallToActionGameObject(callToAction->gameObject());
}

}  // namespace KorvelSdk
