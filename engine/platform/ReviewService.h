#pragma once
// The in-app review sheet of the phone's store, as a desktop stand-in that behaves like the
// phone's: a review ticket is requested first and arrives after a latency; the flow is then
// launched with that ticket and ends after another latency. Either call can fail with an error
// code. The stand-in shows no sheet; it logs the flow. Tests and settings force failures.

#include <functional>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Result.h"
#include "engine/core/Service.h"

namespace Engine {

class Runtime;

struct ReviewTicket {
    int id = 0;
};

class ReviewService : public Service {
public:
    explicit ReviewService(Runtime& runtime);

    // Both complete latencySeconds of runtime time after the call (through the runtime's timers),
    // never inside it.
    // A ticket, or "review request failed, error code <n>".
    AsyncOperation<Result<ReviewTicket>> RequestReviewFlow();
    // A ticket serves one launch, failed or not. "invalid review ticket" for one that was not
    // handed out or was used already, "review flow failed, error code <n>" for a forced failure.
    AsyncOperation<Result<void>> LaunchReviewFlow(ReviewTicket ticket);

    // Behaviour of the stand-in.
    double latencySeconds = 0.2;
    int requestErrorCode = 0;  // non-zero: every request fails with this code
    int launchErrorCode = 0;   // non-zero: every launch fails with this code

    // Flows that ended without an error.
    int flowsCompleted() const { return completed; }

private:
    void AfterLatency(std::function<void()> action);
    template <typename T>
    void CompleteLater(const AsyncOperation<T>& operation, T value);

    Runtime& runtime;
    int nextTicket = 1;
    int nextTimer = 0;
    int completed = 0;
    std::vector<int> openTickets;
};

}  // namespace Engine
