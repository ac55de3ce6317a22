#pragma once
// Loads one custom-format native ad of the ad network's sample unit and template; nothing in the
// app starts it (a named operation does).

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/sandbox/AdNetwork.h"

namespace Engine {
class Texture;
}

namespace KorvelSdk {

class KvCustomeNativeAdmobBanner : public Engine::Component {
public:
    bool adLoaded = false;
    std::shared_ptr<Engine::Texture> mainImageTexture;
    std::string headline;
    std::shared_ptr<Engine::Sandbox::CustomNativeAd> customNativeAd;
    // The ad network's published sample unit and template; authored from the settings.
    std::string adUnitId = "/6499/example/native";
    std::string templateId = "10104090";

    void LoadCustomNativeAd();
    void HandleCustomNativeAdLoaded(std::shared_ptr<Engine::Sandbox::CustomNativeAd> ad);
    void HandleCustomNativeAdClicked(std::shared_ptr<Engine::Sandbox::CustomNativeAd> ad, const std::string& assetName);
    // Not attached to any loader.
    void HandleCustomNativeAdFailedToLoad(const Engine::Sandbox::AdError& error);
};

}  // namespace KorvelSdk
