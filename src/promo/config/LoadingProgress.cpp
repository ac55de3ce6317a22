/*
 * Stateless drawing step: the caller passes the time on each call, and every widget may be null.
 */
#include "promo/config/LoadingProgress.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// Touches the object only when its state really changes.
void Show(Engine::Text* text, bool shown) {
    if (text && text->gameObject().activeSelf() != shown) text->gameObject().SetActive(shown);
}

}  // namespace

bool ShowLoadingProgress(double seconds, float waitTime, Engine::Text* percent, Engine::Text* doneHint,
                         Engine::Image* bar) {
    if (Engine::HasReached(seconds, waitTime)) {
        if (bar) bar->SetFillAmount(1.0f);
        if (percent) percent->text = "SUCCESS";
        Show(doneHint, true);
        return true;
    }
    // Below 1 here, since a reached waitTime has already returned.
    const double part = seconds / double(waitTime);
    if (bar) bar->SetFillAmount(float(part));
    // Truncated, not rounded: 4.99 of 5 seconds shows 99 %.
    if (percent) percent->text = std::to_string(int(std::trunc(part * 100.0))) + " %";
    Show(doneHint, false);
    return false;
}
