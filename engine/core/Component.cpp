/*
 * Connects a component to the runtime its scene object belongs to. The clock, timers, tasks and
 * enable callbacks are reached through owner, so owner must be set before they are used. Timers
 * and tasks are filed under the component's address, which is how they are later cancelled
 * together.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

Transform& Component::transform() const { return owner->transform(); }

Runtime& Component::runtime() const { return owner->runtime(); }

const Time& Component::time() const { return owner->runtime().time(); }

// isEnabled is written first because EnableIfReady reads it. Setting the same value again returns
// early, so no callback is repeated.
void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    if (value) {
        runtime().EnableIfReady(*this);
    } else {
        runtime().DisableIfRunning(*this);
    }
}

bool Component::isActiveAndEnabled() const { return isEnabled && owner->ActiveInHierarchy(); }

void Component::Invoke(const std::string& name, float delaySeconds, std::function<void()> action) {
    runtime().timerQueue.Add(this, name, time().time + delaySeconds, 0.0, std::move(action));
}

void Component::InvokeRepeating(const std::string& name, float delaySeconds, float periodSeconds,
                                std::function<void()> action) {
    // Written as a negation so that a NaN period is refused along with zero and negative ones.
    if (!(periodSeconds > 0.0f)) {
        Log::Error("InvokeRepeating '{}' needs a period above 0, got {}", name, periodSeconds);
        return;
    }
    runtime().timerQueue.Add(this, name, time().time + delaySeconds, periodSeconds, std::move(action));
}

void Component::CancelInvoke(const std::string& name) { runtime().timerQueue.Cancel(this, name); }

void Component::CancelInvoke() { runtime().timerQueue.CancelAll(this); }

bool Component::IsInvoking(const std::string& name) const { return runtime().timerQueue.Has(this, name); }

TaskHandle Component::StartTask(Task<> task) {
    // isEnabled is not checked, so a disabled component on an active object can still start tasks.
    if (destroyed || !owner->ActiveInHierarchy()) {
        Log::Error("Task not started: object '{}' is inactive", owner->name);
        return {};
    }
    return runtime().scheduler.Start(std::move(task), this);
}

void Component::StopAllTasks() { runtime().scheduler.StopOwnedBy(this); }

}  // namespace Engine
