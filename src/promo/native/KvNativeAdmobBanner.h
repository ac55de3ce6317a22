#pragma once
// A screen panel showing one native ad of the ad network in the app's own widgets. It waits for
// the adapter's set-up, loads an ad from the adapter's native list, fills and shows the panel in
// the frame after the ad arrives, and loads a fresh ad each time the panel is hidden.

#include <memory>

#include "engine/core/Component.h"
#include "engine/sandbox/AdNetwork.h"
#include "promo/native/NativeAdSource.h"

namespace Engine {
class Image;
class SceneObject;
class Text;
}  // namespace Engine

namespace KorvelSdk {

class KvNativeAdmobBanner : public Engine::Component {
public:
    std::shared_ptr<Engine::Sandbox::NativeAd> adNative;
    bool nativeLoaded = false;
    // Authored.
    Engine::SceneObject* adNativePanel = nullptr;
    Engine::Image* adIcon = nullptr;
    Engine::Image* adChoices = nullptr;
    Engine::Text* adHeadline = nullptr;
    Engine::Text* adCallToAction = nullptr;
    Engine::Text* adAdvertiser = nullptr;
    NativeAdSource::Random random = NativeAdSource::DefaultRandom();

    void Setup();
    void RequestNativeAd();
    void HandleNativeAdLoaded(std::shared_ptr<Engine::Sandbox::NativeAd> ad);
    void HandleNativeAdFailedToLoad(const Engine::Sandbox::AdError& error);
    Engine::Sandbox::AdRequest AdRequestBuild() const { return {}; }
    void ShowMenu();
    void HideMenu();

    // The ad unit of the last request; empty before the first.
    const std::string& lastAdUnit() const { return requestedUnit; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::string requestedUnit;
};

}  // namespace KorvelSdk
