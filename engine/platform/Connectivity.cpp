/*
 * Answers from the override when one is set, and otherwise walks the system's interface list
 * afresh on each call; a failed listing counts as not reachable.
 */
#include "engine/platform/Connectivity.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace Engine {

NetworkReachability Connectivity::internetReachability() const { return forced ? *forced : SystemReachability(); }

NetworkReachability Connectivity::SystemReachability() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (const ifaddrs* entry = interfaces; entry && !up; entry = entry->ifa_next) {
        // An interface may be listed without an address, so the null check must come before
        // sa_family is read.
        if (!entry->ifa_addr || (entry->ifa_flags & IFF_LOOPBACK)) continue;
        const bool running = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        const int family = entry->ifa_addr->sa_family;
        up = running && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(interfaces);
    return up ? NetworkReachability::Reachable : NetworkReachability::NotReachable;
}

}  // namespace Engine
