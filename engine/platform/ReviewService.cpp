/*
 * Plays out a review flow on runtime timers: a request opens a numbered ticket, a launch uses it
 * up, and each returned operation completes later. Failures take the same delayed route as
 * successes, so callers need only one way to wait. The list of open ticket ids links the two
 * calls.
 */
#include "engine/platform/ReviewService.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {
namespace {

Error CodeError(const char* what, int code) {
    return MakeError(std::string(what) + ", error code " + std::to_string(code));
}

}  // namespace

ReviewService::ReviewService(Runtime& runtime) : runtime(runtime) {}

void ReviewService::AfterLatency(std::function<void()> action) {
    // A one-shot timer fires at the earliest in the next timer step, never inside the call.
    runtime.timers().Add(this, "review-" + std::to_string(nextTimer++), runtime.time().time + latencySeconds, 0.0,
                         std::move(action));
}

template <typename T>
void ReviewService::CompleteLater(const AsyncOperation<T>& operation, T value) {
    // The lambda is mutable so that the stored value can be moved out instead of copied.
    AfterLatency([operation, value = std::move(value)]() mutable { operation.Complete(std::move(value)); });
}

AsyncOperation<Result<ReviewTicket>> ReviewService::RequestReviewFlow() {
    AsyncOperation<Result<ReviewTicket>> operation;
    if (requestErrorCode != 0) {
        CompleteLater<Result<ReviewTicket>>(operation, CodeError("review request failed", requestErrorCode));
        return operation;
    }
    // Ids start at 1, so a default ReviewTicket with id 0 never matches an open one.
    ReviewTicket ticket{nextTicket++};
    openTickets.push_back(ticket.id);
    CompleteLater<Result<ReviewTicket>>(operation, ticket);
    return operation;
}

AsyncOperation<Result<void>> ReviewService::LaunchReviewFlow(ReviewTicket ticket) {
    AsyncOperation<Result<void>> operation;
    // A ticket serves one launch, whatever its outcome, as the store's does.
    auto open = std::find(openTickets.begin(), openTickets.end(), ticket.id);
    if (open == openTickets.end()) {
        CompleteLater<Result<void>>(operation, MakeError("invalid review ticket"));
        return operation;
    }
    // Erased before the forced failure is looked at; the other way round, a failed launch would
    // leave the ticket open.
    openTickets.erase(open);
    if (launchErrorCode != 0) {
        CompleteLater<Result<void>>(operation, CodeError("review flow failed", launchErrorCode));
        return operation;
    }
    Log::Info("review sheet shown");
    AfterLatency([this, operation] {
        // Counted before completing, so code that reacts to the completion already finds this flow
        // in flowsCompleted().
        ++completed;
        operation.Complete(Result<void>());
    });
    return operation;
}

}  // namespace Engine
