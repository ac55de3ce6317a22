#pragma once
// The ad layer's objects of the first scene: the ad network adapter, which survives scene changes,
// and the orchestrator with its ad loader overlay and banner backdrop.

#include <functional>
#include <vector>

#include "promo/ads/AdSettings.h"
#include "scenes/EditorScene.h"

namespace Engine {
class Runtime;
}

namespace KorvelSdk {
class KorvelAd;
}

namespace Scenes {

struct AdOptions {
    KorvelSdk::AdSettings settings;
    std::function<double()> random;  // none: a uniform draw from 0 to 1
};

// Builds the adapter (unless one lives) and an orchestrator inside a build batch.
KorvelSdk::KorvelAd& BuildAdLayer(Engine::Runtime& runtime, const AdOptions& options);

// The operations the ad layer registers, with what they take.
const std::vector<OperationInfo>& AdOperationList();

}  // namespace Scenes
