/*
 * Answers whether the network is reachable by looking up the runtime's connectivity service and
 * reducing its state to a yes or no, with a log line at each step.
 */
#include "promo/connectivity/AndroidInternetConnectionTester.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Connectivity.h"

namespace KorvelSdk {

bool AndroidInternetConnectionTester::IsInternetConnected(Engine::Runtime& runtime) {
    Engine::Log::Info("IsInternetConnected");
    Engine::Connectivity* service = GetConnectivityManager(runtime);
    // Without a service there is nothing to ask, and the caller gets the same false as for a
    // missing connection.
    if (!service) {
        Engine::Log::Info("IsInternetConnected: couldn't get ConnectionManager. Cannot test for internet connectivity.'");
        return false;
    }
    Engine::Log::Info("IsInternetConnected: got ConnectionManager");
    // No active network, or one that is down: the same answer on the desktop.
    return service->internetReachability() == Engine::NetworkReachability::Reachable;
}

Engine::Connectivity* AndroidInternetConnectionTester::GetConnectivityManager(Engine::Runtime& runtime) {
    Engine::Log::Info("GetConnectivityManager");
    return runtime.FindService<Engine::Connectivity>();
}

}  // namespace KorvelSdk
