/*
 * Counts editor starts in the platform's preference store and raises the rating prompt from that
 * count and the stored answer. Awake claims the single instance; Start then raises the count and
 * decides whether to ask. Accepting hides the prompt, hands over to the SDK and stores the answer
 * that silences Start from then on. Nothing is cached here, so each getter sees the latest stored
 * value.
 */
#include "screens/RatingController.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Platform.h"
#include "engine/ui/RectTransform.h"
#include "promo/config/KorvelSdkManager.h"

namespace Main::Controller {

namespace {
constexpr const char* kRateKey = "Rate";
constexpr const char* kTimePlayKey = "TimePlay";

void Store(Engine::Runtime& runtime, const char* key, int value) {
    runtime.GetService<Engine::Platform>().StorePref(key, value);
}
}  // namespace

RatingController* RatingController::instance(Engine::Runtime& runtime) {
    return Engine::SingleInstance<RatingController>::Get(runtime);
}

void RatingController::Awake() {
    Engine::SingleInstance<RatingController>::Claim(runtime(), this);
}

void RatingController::Start() {
    // Stored before the test below, which reads the count back: a stored 2 becomes 3 and asks, a
    // stored 3 becomes 4 and does not.
    SetTimePlay(Engine::CountUp(TimePlay()));
    if (Rate() == 0 && TimePlay() % 3 == 0) ShowRateCanvas();
}

int RatingController::Rate() const { return runtime().GetService<Engine::Platform>().prefs().GetClampedInt(kRateKey, 0); }

void RatingController::SetRate(int value) { Store(runtime(), kRateKey, value); }

int RatingController::TimePlay() const {
    return runtime().GetService<Engine::Platform>().prefs().GetClampedInt(kTimePlayKey, 0);
}

void RatingController::SetTimePlay(int value) { Store(runtime(), kTimePlayKey, value); }

void RatingController::ShowRateCanvas() {
    if (rateCanvas) rateCanvas->gameObject().SetActive(true);
}

void RatingController::HideRateCanvas() {
    if (rateCanvas) rateCanvas->gameObject().SetActive(false);
}

void RatingController::ConfirmRate() {
    HideRateCanvas();
    if (auto* sdk = KorvelSdk::KorvelSdkManager::Instance(runtime())) {
        sdk->Rate();
    } else {
        Engine::Log::Error("rate: no SDK manager to show the star pop-up");
    }
    // Also reached when no SDK manager was found, so the prompt stays away on later starts in that
    // case too.
    SetRate(1);
}

bool RatingController::MustShowRatePanel(std::int64_t played) const { return Rate() == 0 && played % 3 == 0; }

std::int64_t RatingController::TimesPlayed() const { return 0; }

void RatingController::HideSuccesfullPooup() {
    if (succesfullPooup) succesfullPooup->SetActive(false);
}

}  // namespace Main::Controller
