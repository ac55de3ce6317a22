// The video player: decoding one 640x360 frame of a bundled trailer (worker thread work), sending
// one frame to GL, and what a playing video costs the main thread per app frame.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <chrono>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "BenchBackend.h"
#include "engine/backend/GlTextureCache.h"
#include "engine/core/Runtime.h"
#include "engine/services/VideoDecoder.h"
#include "engine/services/VideoPlayback.h"
#include "engine/services/VideoPlayer.h"

using namespace Engine;

namespace {

const std::string kTrailer = std::string(DORVANE_SOURCE_ASSETS_DIR) + "/promo/videos/pixelfarm.mp4";

void BM_VideoDecodeFrame640x360(benchmark::State& state) {
    VideoDecoder decoder;
    if (auto opened = decoder.Open(kTrailer, {}); !opened) {
        state.SkipWithError(opened.error().message.c_str());
        return;
    }
    VideoFrame frame;
    for (auto _ : state) {
        auto next = decoder.Next(frame);
        if (next && !*next) {
            state.PauseTiming();
            (void)decoder.Rewind();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(frame.rgba.data());
    }
    state.counters["width"] = decoder.info().width;
    state.counters["height"] = decoder.info().height;
}
BENCHMARK(BM_VideoDecodeFrame640x360)->Unit(benchmark::kMillisecond);

// The main thread's part of a new frame: into the texture, then to GL.
void BM_VideoUploadFrame640x360(benchmark::State& state) {
    auto backend = OpenBenchBackend(state);
    if (!backend) return;
    auto texture = std::make_shared<Texture>(640, 360);
    VideoFrame frame;
    frame.rgba.assign(size_t(640) * 360 * 4, 128);
    GlTextureCache cache;
    cache.Get(texture);
    for (auto _ : state) {
        std::memcpy(texture->MutableData().data(), frame.rgba.data(), frame.rgba.size());
        texture->Apply();
        benchmark::DoNotOptimize(cache.Get(texture));
        glFinish();
    }
}
BENCHMARK(BM_VideoUploadFrame640x360)->Unit(benchmark::kMicrosecond)->UseRealTime();

// App frames at 60 a second while a 30-frames-a-second trailer plays: the player's Update (taking
// the due frame from the worker and copying it into the texture every other frame), on the main
// thread only. The worker decodes meanwhile.
void BM_VideoMainThreadPerFrame(benchmark::State& state) {
    Runtime runtime;
    auto& player = runtime.CreateObject("Player").AddComponent<VideoPlayer>();
    player.url = kTrailer;
    player.isLooping = true;
    player.Play();
    runtime.GetService<VideoPlayback>().frameWaitSeconds = 1.0;
    for (int i = 0; i < 5 && !player.isPlaying(); ++i) runtime.Step(1.0f / 60);
    // From here on the main thread never waits: frames that are not decoded in time are skipped.
    runtime.GetService<VideoPlayback>().frameWaitSeconds = 0.0;
    if (!player.isPlaying()) {
        state.SkipWithError(("the trailer does not play: " + player.lastError()).c_str());
        return;
    }
    for (auto _ : state) {
        runtime.Step(1.0f / 60);
        state.PauseTiming();
        // Real time for the worker, as a 60 Hz frame loop leaves it.
        std::this_thread::sleep_for(std::chrono::microseconds(2000));
        state.ResumeTiming();
    }
    state.counters["shown"] = double(player.framesShown());
    state.counters["dropped"] = double(player.framesDropped());
}
BENCHMARK(BM_VideoMainThreadPerFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
