#pragma once
// The event raised once per run when the start-up configuration fetch has completed. It lives as a
// per-runtime service so that components may subscribe before the manager exists and unsubscribe
// while the runtime shuts down.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Service.h"

namespace Engine {
class Runtime;
}

namespace KorvelSdk {

class OnDataArrivedDelegate : public Engine::Service {
public:
    using Handler = std::function<void()>;
    using HandlerId = int;

    explicit OnDataArrivedDelegate(Engine::Runtime&) {}

    HandlerId Add(Handler handler) {
        handlers.push_back({++lastId, std::move(handler)});
        return lastId;
    }
    void Remove(HandlerId id) {
        std::erase_if(handlers, [id](const Entry& entry) { return entry.id == id; });
    }
    bool HasHandlers() const { return !handlers.empty(); }

    // Handlers added or removed by a handler take effect from the next raise.
    void Raise() {
        std::vector<Entry> snapshot = handlers;
        for (const Entry& entry : snapshot) entry.handler();
    }

private:
    struct Entry {
        HandlerId id;
        Handler handler;
    };
    std::vector<Entry> handlers;
    HandlerId lastId = 0;
};

}  // namespace KorvelSdk
