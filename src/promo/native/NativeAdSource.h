#pragma once
// What the native ad panels share: attaching to the adapter's set-up, picking an ad unit at random
// from its native list, and putting a native ad's assets into widgets.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/sandbox/AdNetwork.h"

namespace Engine {
class Component;
class Image;
class Runtime;
class SceneObject;
class Text;
class Texture;
}  // namespace Engine

namespace KorvelSdk {

class AdmobManager;

namespace NativeAdSource {

using Random = std::function<double()>;  // uniform in [0, 1)

// A uniform draw from a generator seeded once per source.
Random DefaultRandom();

// Runs `setup` when the adapter raises its set-up, for as long as `owner` lives. A panel that
// starts after the set-up (the editor's panels, whose adapter came to life in the loading scene)
// runs it at once: there will be no further set-up to wait for. False without an adapter.
bool AttachToSetup(Engine::Component& owner, std::function<void()> setup);

// One of the adapter's native ad units, uniformly at random; nullopt without adapter or ids.
std::optional<std::string> PickAdUnit(Engine::Runtime& runtime, const Random& random);

// Loads a native ad for the unit; `done` runs on the main thread while `owner` lives.
void Load(Engine::Component& owner, const std::string& adUnitId,
          std::function<void(std::shared_ptr<Engine::Sandbox::NativeAd>, std::optional<Engine::Sandbox::AdError>)>
              done);

void ShowTexture(Engine::Image* image, const std::shared_ptr<Engine::Texture>& texture);

// Puts one asset of the ad into its widget and registers the widget as that asset; a missing
// widget is skipped.
using Registrar = bool (Engine::Sandbox::NativeAd::*)(Engine::SceneObject&);
void FillImage(Engine::Sandbox::NativeAd& ad, Engine::Image* image, const std::shared_ptr<Engine::Texture>& texture,
               Registrar registerAs);
void FillText(Engine::Sandbox::NativeAd& ad, Engine::Text* text, const std::string& content, Registrar registerAs);

}  // namespace NativeAdSource

}  // namespace KorvelSdk
