#pragma once
// Frames of a runtime until a condition holds, with a limit so a broken part fails instead of hanging.

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Runtime.h"

// Frames of `frame` seconds until `done`, at most `seconds` of app time; false when it never held.
inline bool StepUntil(Engine::Runtime& runtime, float frame, const std::function<bool()>& done, double seconds) {
    for (int n = 0; n < int(seconds / frame); ++n) {
        if (done()) return true;
        runtime.Step(frame);
    }
    return done();
}

// The same with a short real sleep per frame, for work served by another thread; the limit is real time.
inline bool StepUntilReal(Engine::Runtime& runtime, float frame, const std::function<bool()>& done,
                          std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        runtime.Step(frame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
