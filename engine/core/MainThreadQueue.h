#pragma once
// Work handed back to the main thread from other threads; drained once per frame.

#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

class MainThreadQueue {
public:
    // Safe from any thread.
    void Post(std::function<void()> work);

    // Main thread only: runs everything posted so far, in posting order. Work posted while
    // draining runs in the next drain.
    void Drain();

    bool Empty() const;

private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

}  // namespace Engine
