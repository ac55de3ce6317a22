#pragma once
// The result of work that finishes later (a request, a decode on a worker): completed on the main
// thread, awaited by tasks.

#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Task.h"

namespace Engine {

template <typename T>
class AsyncOperation {
public:
    AsyncOperation() : state(std::make_shared<State>()) {}

    bool isDone() const { return state->done; }
    // Main thread only. A second completion is ignored.
    void Complete(T value) const {
        if (state->done) return;
        state->value = std::move(value);
        state->done = true;
    }
    const T& result() const { return *state->value; }

    bool await_ready() const noexcept { return state->done; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> frame) const {
        frame.promise().root->Suspend(frame, [s = state] { return s->done; });
    }
    T await_resume() const { return *state->value; }

private:
    struct State {
        bool done = false;
        std::optional<T> value;
    };
    std::shared_ptr<State> state;
};

// Runs work on a thread of its own and completes the operation on the main thread, through the
// queue, with what the work returned. If the queue is gone by then, the result is dropped.
template <typename T, typename F>
AsyncOperation<T> RunInBackground(const std::shared_ptr<MainThreadQueue>& queue, F work) {
    AsyncOperation<T> operation;
    std::weak_ptr<MainThreadQueue> target = queue;
    std::thread([operation, target, work = std::move(work)]() mutable {
        T value = work();
        if (auto q = target.lock()) {
            q->Post([operation, value = std::move(value)]() mutable { operation.Complete(std::move(value)); });
        }
    }).detach();
    return operation;
}

}  // namespace Engine
