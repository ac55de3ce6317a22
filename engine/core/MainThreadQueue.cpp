/*
 * Collects closures in one mutex-guarded vector, which Drain takes whole by a swap.
 */
#include "engine/core/MainThreadQueue.h"

namespace Engine {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex);
    pending.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex);
        batch.swap(pending);
    }
    // The mutex is released by now, so work may call Post without deadlocking.
    for (auto& work : batch) work();
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(mutex);
    return pending.empty();
}

}  // namespace Engine
