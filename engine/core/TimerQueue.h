#pragma once
// Named one-shot and repeating timers, each owned by a component.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class TimerQueue {
public:
    void Add(const void* owner, std::string name, double due, double period, std::function<void()> action);
    void Cancel(const void* owner, const std::string& name);
    void CancelAll(const void* owner);
    bool Has(const void* owner, const std::string& name) const;

    // Fires every timer due at `now`, in order of due time (then of creation). A timer added while
    // firing waits for the next call. A repeating timer fires once per call at most.
    void FireDue(double now);

    size_t Count() const;

private:
    struct Timer {
        const void* owner;
        std::string name;
        double due;
        double period;  // 0 for a one-shot timer
        std::function<void()> action;
        uint64_t sequence;
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<Timer>> timers;
    uint64_t nextSequence = 0;
};

}  // namespace Engine
