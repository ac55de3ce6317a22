/*
 * Asks the ad network for one custom-format native ad and keeps it once it arrives. The request
 * carries two callbacks, one for the result and one for clicks on the ad's assets; a click is only
 * logged.
 */
#include "promo/native/KvCustomeNativeAdmobBanner.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/WeakRef.h"

namespace KorvelSdk {

void KvCustomeNativeAdmobBanner::LoadCustomNativeAd() {
    // The network may answer after this component is gone, so both callbacks hold a weak reference
    // and do nothing once it is empty.
    Engine::WeakRef<KvCustomeNativeAdmobBanner> self(this);
    runtime().GetService<Engine::Sandbox::AdNetwork>().LoadCustomNative(
        adUnitId, templateId, Engine::Sandbox::AdRequest{},
        [self](std::shared_ptr<Engine::Sandbox::CustomNativeAd> ad, std::optional<Engine::Sandbox::AdError> error) {
            // Failures reach no handler of this component: only arrivals are listened to.
            if (self && ad && !error) self->HandleCustomNativeAdLoaded(std::move(ad));
        },
        [self](std::shared_ptr<Engine::Sandbox::CustomNativeAd> ad, const std::string& assetName) {
            if (self) self->HandleCustomNativeAdClicked(std::move(ad), assetName);
        });
}

void KvCustomeNativeAdmobBanner::HandleCustomNativeAdLoaded(std::shared_ptr<Engine::Sandbox::CustomNativeAd> ad) {
    // Holding the shared pointer keeps the ad alive; a later load replaces it.
    customNativeAd = std::move(ad);
}

void KvCustomeNativeAdmobBanner::HandleCustomNativeAdClicked(std::shared_ptr<Engine::Sandbox::CustomNativeAd>,
                                                             const std::string& assetName) {
    Engine::Log::Info("Custom Native ad asset with name {} was clicked.", assetName);
}

void KvCustomeNativeAdmobBanner::HandleCustomNativeAdFailedToLoad(const Engine::Sandbox::AdError& error) {
    Engine::Log::Info("Ad Loader fail event received with message: {}", error.message);
}

}  // namespace KorvelSdk
