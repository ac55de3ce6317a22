#pragma once
// A runtime stepped at 60 frames a second with the ad sandbox in it.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/sandbox/AdSandbox.h"

namespace Engine::Sandbox {

struct SandboxHarness : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60;

    Runtime runtime;
    AdSandbox& sandbox = runtime.GetService<AdSandbox>();
    std::vector<std::string> events;  // what the handlers saw, in order

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) runtime.Step(kFrame);
    }
    // Whole frames covering `seconds`.
    void Run(double seconds) { Frame(static_cast<int>(std::ceil(seconds / kFrame - 1e-6))); }
    // Steps until the check holds; the frames it took, or -1 after `limit` frames.
    template <typename Check>
    int FramesUntil(Check check, int limit = 1000) {
        for (int frames = 0; frames <= limit; ++frames) {
            if (check()) return frames;
            Frame();
        }
        return -1;
    }
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }
};

}  // namespace Engine::Sandbox
