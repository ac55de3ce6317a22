#pragma once
// The cross-promotion screens: the promotion box on the main screen, the house interstitial the
// ad orchestrator builds when no network ad can be shown, the all-games screen reached from the
// menu, and the backup video interstitial (which survives scene changes), with their operations.

#include <vector>

#include "scenes/EditorScene.h"

namespace Engine {
class Runtime;
class SceneObject;
}  // namespace Engine

namespace KorvelSdk::CrossPromo {
class KvBackUpIntrestitial;
class KvBannerCollection;
class KvCrosspromo;
}  // namespace KorvelSdk::CrossPromo

namespace Scenes {

// The orchestrator's house interstitial template: the house interstitial when a promotion video
// is cached, otherwise nothing (so the ad flow ends at once instead of covering the editor with
// an empty screen until the configuration comes).
Engine::SceneObject* HouseInterstitialTemplate(Engine::Runtime& runtime);
// The house interstitial itself: a full-screen KvCrosspromo in house mode; returns its root.
Engine::SceneObject* BuildHouseInterstitial(Engine::Runtime& runtime);

// The promotion box, the all-games screen, the backup interstitial (unless one lives) and the
// operations, inside the editor's build batch.
void BuildCrossPromoScreens(Engine::Runtime& runtime);

// Parts of it, for tests.
KorvelSdk::CrossPromo::KvCrosspromo& BuildPromotionBox(Engine::Runtime& runtime);
KorvelSdk::CrossPromo::KvBannerCollection& BuildAllGamesScreen(Engine::Runtime& runtime);
KorvelSdk::CrossPromo::KvBackUpIntrestitial& BuildBackupInterstitial(Engine::Runtime& runtime);

// The operations the cross-promotion screens register, with what they take.
const std::vector<OperationInfo>& CrossPromoOperationList();

}  // namespace Scenes
