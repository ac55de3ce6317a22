/*
 * Keeps a native ad card filled by a repeating cycle of request, arrival, fill and timed refresh.
 * Arrival and fill are split: the load callback only stores the ad and raises nativeAdLoaded, and
 * Update acts on that flag. The next request is scheduled by Update after a fill, so a request
 * that brings no ad schedules nothing.
 */
#include "promo/native/NativeAdLayout.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace KorvelSdk {

void NativeAdLayout::Awake() {
    // A container that is the layout's own object is left alone, so the layout does not switch
    // itself off.
    if (adContainer && adContainer != &gameObject()) adContainer->SetActive(false);
}

void NativeAdLayout::Start() {
    if (!NativeAdSource::AttachToSetup(*this, [this] { Setup(); }))
        Engine::Log::Error("native ad layout {}: no ad network adapter", gameObject().name);
}

// Without the cancel, a refresh left from an earlier cycle would come due as well and start a
// second request.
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
    // Lowered before the fill, so one arrival is filled and counted once.
    nativeAdLoaded = false;
    if (!nativeAd) return;
    Fill(*nativeAd);
    ++filled;
    if (adContainer) adContainer->SetActive(true);
    Invoke("Refreshad", kRefreshSeconds, &NativeAdLayout::RequestNativeAd);
}

void NativeAdLayout::Fill(Engine::Sandbox::NativeAd& ad) {
    using Engine::Sandbox::NativeAd;
    NativeAdSource::FillImage(ad, Ad_Icon, ad.GetIconTexture(), &NativeAd::RegisterIconImageGameObject);
    NativeAdSource::FillImage(ad, Ad_Choices, ad.GetAdChoicesLogoTexture(), &NativeAd::RegisterAdChoicesLogoGameObject);
    NativeAdSource::FillText(ad, Ad_Title, ad.GetHeadlineText(), &NativeAd::RegisterHeadlineTextGameObject);
    NativeAdSource::FillText(ad, Ad_Calltoactiontext, ad.GetCallToActionText(), &NativeAd::RegisterCallToActionGameObject);
}

}  // namespace KorvelSdk
