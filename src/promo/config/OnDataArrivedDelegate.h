#pragma once
// The event raised once per run when the start-up configuration fetch has completed. It lives as a
// per-runtime service so that components may subscribe before the manager exists and unsubscribe
// while the runtime shuts down.

#include <utility>

#include "engine/core/HandlerList.h"
#include "engine/core/Service.h"

namespace Engine {
class Runtime;
}

namespace KorvelSdk {

class OnDataArrivedDelegate : public Engine::Service {
public:
    using Handler = Engine::HandlerList<>::Handler;
    using HandlerId = Engine::HandlerList<>::HandlerId;

    explicit OnDataArrivedDelegate(Engine::Runtime&) {}

    HandlerId Add(Handler handler) { return handlers.Add(std::move(handler)); }
    void Remove(HandlerId id) { handlers.Remove(id); }
    bool HasHandlers() const { return !handlers.empty(); }
    void Raise() { handlers.Raise(); }

private:
    Engine::HandlerList<> handlers;
};

}  // namespace KorvelSdk
