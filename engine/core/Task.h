#pragma once
// Cooperative tasks: C++20 coroutines resumed on the main thread once per frame.
//
//   Task<> Fade() {
//       co_await WaitSeconds(0.2);          // first frame at or after 0.2 s from now
//       co_await NextFrame();               // the next frame
//       co_await WaitUntil([&] { return ready; });
//       bool ok = co_await LoadPicture();   // another Task<bool>, run inline
//       std::string text = co_await request; // an AsyncOperation<std::string>
//   }
//
// A task is started by Component::StartTask and owned by that component. It runs at once up to its
// first wait. The chain of tasks awaiting one another shares one root, which the scheduler holds.

#include <coroutine>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Time.h"

namespace Engine {

// Shared by every coroutine frame of one started task.
struct TaskRoot {
    const Time* time = nullptr;
    std::coroutine_handle<> leaf;  // the innermost frame, the one to resume
    std::function<bool()> ready;   // when the leaf may be resumed
    bool done = false;
    bool cancelled = false;

    void Suspend(std::coroutine_handle<> frame, std::function<bool()> condition) {
        leaf = frame;
        ready = std::move(condition);
    }
};

struct TaskPromiseBase {
    TaskRoot* root = nullptr;
    std::coroutine_handle<> continuation;  // the task awaiting this one

    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> frame) noexcept {
            TaskPromiseBase& promise = frame.promise();
            if (promise.continuation) return promise.continuation;
            if (promise.root) promise.root->done = true;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    // The app does not use exceptions for failures; one escaping a task is a bug.
    void unhandled_exception() noexcept { std::abort(); }
};

template <typename T = void>
class [[nodiscard]] Task;

namespace detail {

template <typename T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    void return_value(T result) { value = std::move(result); }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    Task<void> get_return_object();
    void return_void() {}
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle(h) {}
    Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    ~Task() { Reset(); }

    bool valid() const { return static_cast<bool>(handle); }
    bool done() const { return handle && handle.done(); }

    // Awaiting a task runs it inline under the awaiting task's root.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        promise_type& child = handle.promise();
        child.root = parent.promise().root;
        child.continuation = parent;
        return handle;
    }
    T await_resume() {
        if constexpr (!std::is_void_v<T>) return std::move(*handle.promise().value);
    }

private:
    friend class TaskScheduler;
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

namespace detail {
template <typename T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

// Resumes on the first frame whose time is at least `seconds` after the time of the frame in which
// the wait began.
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> frame) const {
        TaskRoot* root = frame.promise().root;
        const Time* time = root->time;
        double due = time->time + seconds;
        root->Suspend(frame, [time, due] { return HasReached(time->time, due); });
    }
    void await_resume() const noexcept {}
};

// Resumes in the task step of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> frame) const {
        TaskRoot* root = frame.promise().root;
        const Time* time = root->time;
        int64_t frameCount = time->frameCount;
        root->Suspend(frame, [time, frameCount] { return time->frameCount > frameCount; });
    }
    void await_resume() const noexcept {}
};

// Resumes in the first task step in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> frame) {
        frame.promise().root->Suspend(frame, std::move(condition));
    }
    void await_resume() const noexcept {}
};

// Handle to a started task: tells whether it has finished and can stop it.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::weak_ptr<TaskRoot> r) : root(std::move(r)) {}

    bool valid() const { return !root.expired(); }
    // True once the task has run to its end, been stopped, or was never started.
    bool done() const {
        auto r = root.lock();
        return !r || r->done || r->cancelled;
    }
    // The task is not resumed again; its frames are released at the scheduler's next safe point.
    void Stop() {
        if (auto r = root.lock()) r->cancelled = true;
    }

private:
    std::weak_ptr<TaskRoot> root;
};

}  // namespace Engine
