/*
 * Links native ad panels to the ad network adapter and its ad units. A panel attaches once, its
 * set-up callback picks a unit and loads it, and the arrived ad is written to the widgets by the
 * fill helpers. Callbacks hold the panel through a weak reference, so a late set-up or ad does
 * nothing once the panel is gone.
 */
#include "promo/native/NativeAdSource.h"

#include <cmath>
#include <random>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "promo/ads/AdmobManager.h"

namespace KorvelSdk::NativeAdSource {

Random DefaultRandom() {
    // The generator is held by shared pointer, so copies of the returned function go on with one
    // sequence instead of each repeating it.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

// An owner that attaches late can have setup run more than once: immediately here, and again when
// the adapter next raises SetupAds.
bool AttachToSetup(Engine::Component& owner, std::function<void()> setup) {
    AdmobManager* admob = AdmobManager::Instance(owner.runtime());
    if (!admob) return false;
    Engine::WeakRef<Engine::Component> self(&owner);
    admob->SetupAds.push_back([self, setup] {
        if (self && setup) setup();
    });
    // The set-up fills the native list; an empty list means none ran yet (or nothing to load).
    if (!admob->AppNativeAdsIds.empty() && setup) setup();
    return true;
}

std::optional<std::string> PickAdUnit(Engine::Runtime& runtime, const Random& random) {
    AdmobManager* admob = AdmobManager::Instance(runtime);
    if (!admob || admob->AppNativeAdsIds.empty()) return std::nullopt;
    const auto& ids = admob->AppNativeAdsIds;
    double draw = random ? random() : 0.0;
    if (!(draw >= 0.0)) draw = 0.0;  // NaN too
    // With 3 ids a draw of 0.5 gives floor(1.5) = 1; a draw of 1.0 gives 3, which the next line
    // brings back to 2.
    auto index = static_cast<size_t>(std::floor(draw * double(ids.size())));
    if (index >= ids.size()) index = ids.size() - 1;
    return ids[index];
}

void Load(Engine::Component& owner, const std::string& adUnitId,
          std::function<void(std::shared_ptr<Engine::Sandbox::NativeAd>, std::optional<Engine::Sandbox::AdError>)>
              done) {
    Engine::WeakRef<Engine::Component> self(&owner);
    owner.runtime().GetService<Engine::Sandbox::AdNetwork>().LoadNative(
        adUnitId, Engine::Sandbox::AdRequest{},
        [self, done](std::shared_ptr<Engine::Sandbox::NativeAd> ad, std::optional<Engine::Sandbox::AdError> error) {
            if (self && done) done(std::move(ad), std::move(error));
        });
}

void ShowTexture(Engine::Image* image, const std::shared_ptr<Engine::Texture>& texture) {
    if (!image) return;
    image->sprite = Engine::Sprite::Whole(texture);
    // White replaces any placeholder colour, which would otherwise tint the ad's picture.
    image->color = Engine::Color::White();
}

void FillImage(Engine::Sandbox::NativeAd& ad, Engine::Image* image, const std::shared_ptr<Engine::Texture>& texture,
               Registrar registerAs) {
    if (!image) return;
    ShowTexture(image, texture);
    (ad.*registerAs)(image->gameObject());
}

void FillText(Engine::Sandbox::NativeAd& ad, Engine::Text* text, const std::string& content, Registrar registerAs) {
    if (!text) return;
    text->text = content;
    (ad.*registerAs)(text->gameObject());
}

}  // namespace KorvelSdk::NativeAdSource
