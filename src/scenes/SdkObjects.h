#pragma once
// The SDK's objects of the first scene: the manager, which survives scene changes, and its own
// pop-ups: the update pop-up and the star pop-up.

#include <functional>
#include <string>
#include <vector>

#include "promo/config/KorvelSdkManager.h"
#include "promo/config/SdkSettings.h"
#include "scenes/EditorScene.h"

namespace Engine {
class Runtime;
class SceneObject;
}  // namespace Engine

namespace Scenes {

struct SdkOptions {
    KorvelSdk::SdkSettings settings;
    KorvelSdk::KorvelSdkManager::ScreenTemplate loadingPanel;
    std::string appVersion;      // empty: the build's version
    std::function<int()> today;  // none: the local calendar day
};

// Creates the manager's object (it marks itself to survive scene changes when it wakes) inside a
// build batch, wired from the options. An empty configuration address means the bundled
// "promo/config.json" as a file:// address; an empty default text means that file's text.
KorvelSdk::KorvelSdkManager& BuildSdkManager(Engine::Runtime& runtime, const SdkOptions& options);

// The operations the SDK's objects register, with what they take.
const std::vector<OperationInfo>& SdkOperationList();

}  // namespace Scenes
