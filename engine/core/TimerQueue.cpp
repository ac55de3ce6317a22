/*
 * Holds timers by owner and name and runs the actions of those that have come due. Cancelling only
 * sets a flag, which Has, Count and FireDue all honour; FireDue erases the flagged timers before
 * and after its round. Because the round walks its own list, actions may add or cancel timers
 * while it runs.
 */
#include "engine/core/TimerQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace Engine {

// Names need not be unique: adding the same owner and name again leaves the earlier timer in
// place, and Cancel then flags both. A negative period becomes 0, which means one-shot.
void TimerQueue::Add(const void* owner, std::string name, double due, double period, std::function<void()> action) {
    auto timer = std::make_shared<Timer>();
    timer->owner = owner;
    timer->name = std::move(name);
    timer->due = due;
    timer->period = std::max(0.0, period);
    timer->action = std::move(action);
    timer->sequence = nextSequence++;
    timers.push_back(std::move(timer));
}

void TimerQueue::Cancel(const void* owner, const std::string& name) {
    for (auto& timer : timers) {
        if (timer->owner == owner && timer->name == name) timer->cancelled = true;
    }
}

void TimerQueue::CancelAll(const void* owner) {
    for (auto& timer : timers) {
        if (timer->owner == owner) timer->cancelled = true;
    }
}

bool TimerQueue::Has(const void* owner, const std::string& name) const {
    return std::any_of(timers.begin(), timers.end(), [&](const auto& timer) {
        return !timer->cancelled && timer->owner == owner && timer->name == name;
    });
}

void TimerQueue::FireDue(double now) {
    std::erase_if(timers, [](const auto& timer) { return timer->cancelled; });

    // Holds shared pointers rather than iterators, since an action that adds a timer can
    // reallocate `timers`.
    std::vector<std::shared_ptr<Timer>> due;
    for (const auto& timer : timers) {
        if (HasReached(now, timer->due)) due.push_back(timer);
    }
    // std::sort is not stable, so equal due times need the sequence to fire in creation order.
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
    });

    for (const auto& timer : due) {
        if (timer->cancelled) continue;  // cancelled by an earlier action of this round
        if (timer->period > 0.0) {
            // Next occurrence on the original grid, skipping any that a long frame jumped over.
            double next = timer->due + timer->period;
            if (HasReached(now, next)) {
                // With due 1.0, period 0.5 and now 2.2, missed is floor(2.4) = 2 and next becomes
                // 2.5. The slack matches HasReached, so the chosen time is not one that already
                // counts as reached.
                double missed = std::floor((now + kTimeSlack - timer->due) / timer->period);
                next = timer->due + (missed + 1.0) * timer->period;
            }
            timer->due = next;
        } else {
            // Flagged before the action runs, so Has already reports the timer gone and the action
            // can add a new one under the same name.
            timer->cancelled = true;
        }
        // The action may add or cancel timers; `due` keeps this one alive meanwhile.
        timer->action();
    }
    std::erase_if(timers, [](const auto& timer) { return timer->cancelled; });
}

size_t TimerQueue::Count() const {
    return static_cast<size_t>(
        std::count_if(timers.begin(), timers.end(), [](const auto& t) { return !t->cancelled; }));
}

}  // namespace Engine
