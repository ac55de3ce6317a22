/*
 * Asks the platform for its review sheet in two awaited steps: first a ticket, then the flow
 * launched with it. A stored flag ends the task early once a flow has succeeded.
 */
#include "screens/Review.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Platform.h"

namespace {
constexpr const char* kEarlyReviewPopupKey = "EarlyReviewPopup";
}

Review* Review::Instance(Engine::Runtime& runtime) { return Engine::SingleInstance<Review>::Get(runtime); }

void Review::Awake() { Engine::SingleInstance<Review>::Claim(runtime(), this); }

int Review::EarlyReviewPopup() const {
    return runtime().GetService<Engine::Platform>().prefs().GetClampedInt(kEarlyReviewPopupKey, 0);
}

void Review::SetEarlyReviewPopup(int value) {
    runtime().GetService<Engine::Platform>().StorePref(kEarlyReviewPopupKey, value);
}

void Review::Rate() { StartTask(RequestReview()); }

Engine::Task<> Review::RequestReview() {
    if (EarlyReviewPopup() != 0) {
        co_await Engine::NextFrame();
        co_return;
    }
    if (!_reviewManager) _reviewManager = &runtime().GetService<Engine::ReviewService>();
    Engine::Result<Engine::ReviewTicket> ticket = co_await _reviewManager->RequestReviewFlow();
    if (!ticket) {
        Engine::Log::Error("review request failed: {}", ticket.error().message);
        co_return;
    }
    _playReviewInfo = *ticket;
    Engine::Result<void> flow = co_await _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    // Dropped before the result is examined, so a failed flow leaves no used ticket behind and the
    // next request fetches its own.
    _playReviewInfo.reset();
    if (!flow) {
        Engine::Log::Error("review flow failed: {}", flow.error().message);
        co_return;
    }
    // Reached only when both platform calls succeeded; after a failure the flag keeps its value
    // and a later Rate() asks again.
    SetEarlyReviewPopup(1);
    co_await Engine::NextFrame();
}
