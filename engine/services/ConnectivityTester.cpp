#include "engine/services/ConnectivityTester.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Connectivity.h"
#include "engine/services/HttpClient.h"

namespace Engine {

bool ConnectivityTester::StartCheck(std::function<void(bool)> done) {
    if (running) return false;
    running = true;
    StartTask(Check(std::move(done)));
    return true;
}

Task<> ConnectivityTester::Check(std::function<void(bool)> done) {
    // The answer never comes inside the call that asked for it.
    co_await NextFrame();
    bool connected = runtime().GetService<Connectivity>().internetReachability() == NetworkReachability::Reachable;
    if (connected && !host.empty()) {
        HttpRequestOptions options;
        options.connectTimeoutSeconds = timeoutSeconds;
        options.timeoutSeconds = timeoutSeconds;
        options.maxBytes = 4u << 20;
        HttpResponse response = co_await runtime().GetService<HttpClient>().Get(host, options);
        // An error status is still an answer from the server.
        connected = response.status != 0;
        if (!connected) Log::Info("connectivity check of {}: {}", host, response.error);
    }
    running = false;
    last = connected;
    if (done) done(connected);
}

}  // namespace Engine
