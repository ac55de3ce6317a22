#pragma once
// The SDK's consent, analytics, connectivity and permission components and the custom native ad
// loader: built with the first scene, surviving scene changes like the SDK manager, so that the
// consent flow and the connectivity probe run once per start for the whole run and the press
// hooks reach the editor's cross-promotion. Also the editor's native ad panels, and the state
// these report in the dump.

#include <vector>

#include "engine/sandbox/ConsentSdk.h"
#include "promo/SdkExtraSettings.h"
#include "scenes/EditorScene.h"

namespace Engine {
class Runtime;
}

namespace Scenes {

struct SdkExtrasOptions {
    KorvelSdk::SdkExtraSettings settings;
    Engine::Sandbox::ConsentBehaviour consent;
    bool analytics = true;
};

// The settings-store key that keeps the consent form's choice.
inline constexpr const char* kConsentChoiceKey = "consent.choice";

// Builds the components unless they live already (a later scene keeps the first scene's).
void BuildSdkExtras(Engine::Runtime& runtime, const SdkExtrasOptions& options);

// The editor's native ad panels: the card beside the menu, the small card under the leave
// pop-up, the showcase of the other layouts; and the main screen's no-connection pop-up lent to
// the connectivity probe, the menu's privacy-choices entry wired to the consent form. Call after
// the editor scene is built.
void BuildEditorNativeAds(Engine::Runtime& runtime);

const std::vector<OperationInfo>& SdkExtrasOperationList();

}  // namespace Scenes
