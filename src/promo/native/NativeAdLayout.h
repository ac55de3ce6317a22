#pragma once
// The ready-made native ad layouts of the screen design share this: they attach to the adapter's
// set-up, load a native ad from its native list, fill their widgets in the frame after it
// arrives, and load the next one 60 seconds later. A failed load ends the cycle until the next
// set-up. Every layout shows Ad_Title, Ad_Calltoactiontext, Ad_Icon and Ad_Choices; the larger
// ones add widgets of their own.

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
    // Authored.
    Engine::Text* Ad_Title = nullptr;
    Engine::Text* Ad_Calltoactiontext = nullptr;
    Engine::Image* Ad_Icon = nullptr;
    Engine::Image* Ad_Choices = nullptr;
    NativeAdSource::Random random = NativeAdSource::DefaultRandom();

    void Setup();
    void RequestNativeAd();

    const std::string& lastAdUnit() const { return requestedUnit; }
    int adsShown() const { return filled; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    // Puts the ad into the layout's widgets and registers them with it; a layout with more
    // widgets fills these first.
    virtual void Fill(Engine::Sandbox::NativeAd& ad);

private:
    std::string requestedUnit;
    int filled = 0;
};

}  // namespace KorvelSdk
