#pragma once
// The ready-made native ad layouts of the screen design share this: they attach to the adapter's
// set-up, load a native ad from its native list, fill their widgets in the frame after it
// arrives, and load the next one 60 seconds later. A failed load ends the cycle until the next
// set-up.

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

class NativeAdLayout : public Engine::Component {
public:
    static constexpr float kRefreshSeconds = 60.0f;

    std::shared_ptr<Engine::Sandbox::NativeAd> nativeAd;
    bool nativeAdLoaded = false;
    // Authored: the layout's card, shown once it holds an ad (an empty card would look broken).
    Engine::SceneObject* adContainer = nullptr;
    NativeAdSource::Random random = NativeAdSource::DefaultRandom();

    void Setup();
    void RequestNativeAd();

    const std::string& lastAdUnit() const { return requestedUnit; }
    int adsShown() const { return filled; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    // Puts the ad into the layout's widgets and registers them with it.
    virtual void Fill(Engine::Sandbox::NativeAd& ad) = 0;

    // Shared by the layouts' widget sets.
    static void FillIcon(Engine::Sandbox::NativeAd& ad, Engine::Image* icon);
    static void FillChoices(Engine::Sandbox::NativeAd& ad, Engine::Image* choices);
    static void FillTitle(Engine::Sandbox::NativeAd& ad, Engine::Text* title);
    static void FillCallToAction(Engine::Sandbox::NativeAd& ad, Engine::Text* callToAction);

private:
    std::string requestedUnit;
    int filled = 0;
};

}  // namespace KorvelSdk
