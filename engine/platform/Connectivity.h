#pragma once
// Whether the internet can be reached, as the platform judges it without sending anything: a
// network interface other than the loopback is up and has an address. It says nothing about a
// particular server; the ad layer's probe asks a real page.

#include <optional>

#include "engine/core/Service.h"

namespace Engine {

class Runtime;

enum class NetworkReachability { NotReachable, Reachable };

class Connectivity : public Service {
public:
    explicit Connectivity(Runtime&) {}

    NetworkReachability internetReachability() const;
    // Fixes the answer (settings, tests); nullopt asks the system again.
    void SetOverride(std::optional<NetworkReachability> value) { forced = value; }

    // The system's own answer.
    static NetworkReachability SystemReachability();

private:
    std::optional<NetworkReachability> forced;
};

}  // namespace Engine
