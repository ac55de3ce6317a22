/*
 * Runs the star pop-up from opening to closing. A tap records the star, repaints the row and
 * starts a task that either opens the store and closes at once, or leaves the thanks text up for a
 * moment first.
 */
#include "screens/RatingManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "promo/config/KorvelSdkManager.h"

void RatingManager::OnEnable() {
    lastSelectedStar = startReview;
    ShowStars(-1);
}

void RatingManager::ShowStars(int filledUpTo) {
    for (size_t n = 0; n < StarImages.size(); ++n) {
        // Index 2 fills images 0, 1 and 2; -1 fills none, as every index is greater.
        if (StarImages[n]) StarImages[n]->sprite = int(n) <= filledUpTo ? FilledStarSprite : BlankStarSprite;
    }
}

void RatingManager::SelectStar(int index) {
    lastSelectedStar = index;
    ShowStars(index);
    // Runs at once up to its first wait: a store choice has closed the pop-up before the texts
    // below change.
    StartTask(RateUs());
    if (TapToRate) TapToRate->SetActive(false);
    if (Thanks) Thanks->SetActive(true);
}

void RatingManager::Close() { gameObject().SetActive(false); }

Engine::Task<> RatingManager::RateUs() {
    // The index counts from zero, so 3 is the fourth star.
    if (lastSelectedStar >= 3) {
        if (auto* sdk = KorvelSdk::KorvelSdkManager::Instance(runtime())) {
            sdk->GoToStoreRate();
        } else {
            Engine::Log::Error("rate: no SDK manager to open the store");
        }
        Close();
        co_return;
    }
    Engine::Log::Error(lastSelectedStar >= 0 ? "rate is less than 3" : "please give rate");
    co_await Engine::WaitSeconds(kThanksSeconds);
    Close();
}
