#pragma once
// The in-app review sheet of the phone's store, as a desktop stand-in that behaves like the
// phone's: a review ticket is requested first and arrives after a latency; the flow is then
// launched with that ticket and ends after another latency. Either call can fail with an error
// code. The stand-in shows no sheet; it logs the flow. Tests and settings force failures.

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

    // Completes with a ticket, or an error whose message carries the error code.
    AsyncOperation<Result<ReviewTicket>> RequestReviewFlow();
    // Fails for a ticket that was not handed out or was used already.
    AsyncOperation<Result<void>> LaunchReviewFlow(ReviewTicket ticket);

    // Behaviour of the stand-in.
    double latencySeconds = 0.2;
    int requestErrorCode = 0;  // non-zero: every request fails with this code
    int launchErrorCode = 0;   // non-zero: every launch fails with this code

    int flowsCompleted() const { return completed; }

private:
    Runtime& runtime;
    int nextTicket = 1;
    int completed = 0;
    std::vector<int> openTickets;
};

}  // namespace Engine
