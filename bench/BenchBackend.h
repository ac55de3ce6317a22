#pragma once
// The window backend a GL bench draws with: offscreen unless DORVANE_BENCH_ON_DISPLAY is set, no
// vsync so frames are not paced.

#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/backend/GuiBackend.h"

// Null, with the bench skipped and the reason given, when there is no GL context.
inline std::unique_ptr<Engine::GuiBackend> OpenBenchBackend(benchmark::State& state) {
    if (!std::getenv("DORVANE_BENCH_ON_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Engine::BackendOptions options;
    options.vsync = false;
    auto backend = Engine::GuiBackend::Create(options);
    if (!backend) {
        state.SkipWithError(("no GL context: " + backend.error().message).c_str());
        return nullptr;
    }
    return std::move(*backend);
}
