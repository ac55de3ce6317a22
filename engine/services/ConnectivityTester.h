#pragma once
// Tests whether the internet can be reached, asynchronously, with a bool answer. It asks the
// platform's connectivity first (a network interface other than the loopback is up); with a host
// set (an http(s) address) it then asks that server too: any answer from it counts as connected.
// One check at a time; the answer comes in a later frame.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace Engine {

class ConnectivityTester : public Component {
public:
    std::string host;  // authored; empty: the interfaces only
    double timeoutSeconds = 5.0;

    // False (and nothing happens) while a check runs.
    bool StartCheck(std::function<void(bool)> done);
    bool checking() const { return running; }
    // The last answer; nullopt before the first.
    std::optional<bool> lastResult() const { return last; }

private:
    Task<> Check(std::function<void(bool)> done);

    bool running = false;
    std::optional<bool> last;
};

}  // namespace Engine
