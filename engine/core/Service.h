#pragma once
// A per-runtime facility (input state, physics world, UI event system, ...). Each kind exists at
// most once per runtime, is created on first use and outlives every scene object, so components
// may unregister from it in OnDisable/OnDestroy even while the runtime shuts down.

namespace Engine {

class Service {
public:
    virtual ~Service() = default;
    // Called at the input step of every frame, services in creation order.
    virtual void OnFrameStart() {}
};

}  // namespace Engine
