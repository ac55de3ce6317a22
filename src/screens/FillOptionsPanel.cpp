/*
 * Copies the fill tool's state onto a strip of widgets late in each frame, so a change of mode or
 * tolerance needs no notice to the strip. The strip is shown while the tool's object is active,
 * and while it is hidden nothing else is refreshed.
 */
#include "screens/FillOptionsPanel.h"

#include <algorithm>
#include <string>

#include "core/BucketController.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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
    Place();
    const bool flood = bucket->mode == Controller::FillMode::Flood;
    if (modeText) modeText->text = flood ? "Flood fill" : "Whole face";
    if (modeBackground) modeBackground->color = flood ? kOn : kOff;
    if (toleranceText) toleranceText->text = std::to_string(bucket->tolerance) + " %";
    if (acrossBackground) acrossBackground->color = bucket->acrossFaces ? kOn : kOff;
    for (Engine::Graphic* graphic : floodOnly) {
        if (!graphic) continue;
        // Only the alpha changes. This loop must follow the background colours set above, which
        // carry their own alpha and would undo the fade on a graphic that is also listed here.
        Engine::Color c = graphic->color;
        c.a = flood ? 1.0f : kFadedAlpha;
        graphic->color = c;
    }
}

void FillOptionsPanel::Place() {
    auto* rect = strip ? strip->GetComponent<Engine::RectTransform>() : nullptr;
    auto* canvas = strip && strip->transform().parent()
                       ? strip->transform().parent()->gameObject().GetComponent<Engine::Canvas>()
                       : nullptr;
    if (!rect || !canvas) return;
    const float width = canvas->rect().width;
    const float half = rect->sizeDelta.x * 0.5f;
    glm::vec2 at{left + half, y};
    // With left 20, strip width 400 and reserve 200, a canvas 620 wide keeps the strip low. At 500
    // it rises with its centre at min(220, 290) = 220; at 390 the centre is max(200, 180) = 200,
    // which keeps the left edge on screen.
    if (left + 2 * half > width - rightReserve) {
        // Too narrow to sit beside the bottom-right buttons: above them, as far left as fits.
        at = {std::max(half, std::min(left + half, width - 10.0f - half)), raisedY};
    }
    rect->anchoredPosition = at;
}

}  // namespace Main::View
