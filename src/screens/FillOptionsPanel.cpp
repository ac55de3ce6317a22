#include "screens/FillOptionsPanel.h"

#include <string>

#include "core/BucketController.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Main::View {

namespace {
const Engine::Color kOff{0.22f, 0.25f, 0.31f, 0.96f};
const Engine::Color kOn{0.23f, 0.60f, 0.85f, 1.0f};
}  // namespace

void FillOptionsPanel::LateUpdate() {
    const bool shown = bucket && bucket->gameObject().ActiveInHierarchy();
    if (strip && strip->activeSelf() != shown) strip->SetActive(shown);
    if (!shown) return;
    const bool flood = bucket->mode == Controller::FillMode::Flood;
    if (modeText) modeText->text = flood ? "Flood fill" : "Whole face";
    if (modeBackground) modeBackground->color = flood ? kOn : kOff;
    if (toleranceText) toleranceText->text = std::to_string(bucket->tolerance) + " %";
    if (acrossBackground) acrossBackground->color = bucket->acrossFaces ? kOn : kOff;
    for (Engine::Graphic* graphic : floodOnly) {
        if (!graphic) continue;
        Engine::Color c = graphic->color;
        c.a = flood ? 1.0f : kFadedAlpha;
        graphic->color = c;
    }
}

}  // namespace Main::View
