// The gallery picker opening on a folder of 2,000 pictures and scrolled through to the end: the
// worst main-thread frame, with the previews made on the worker thread and, for comparison, on
// the main thread a few per frame. The pictures are photo-sized (640x480) PNGs of noise, so a
// decode costs what a real photo's does.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/input/Input.h"
#include "engine/platform/FilePicker.h"
#include "engine/services/Platform.h"
#include "engine/ui/GalleryBrowser.h"

namespace {

using namespace Engine;
namespace fs = std::filesystem;

constexpr int kPictures = 2000;

const fs::path& GalleryFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "dorvane-bench-gallery-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        fs::path root(pattern);
        fs::create_directories(root / "Photos");
        std::mt19937 random(7);
        DecodedImage image{640, 480, std::vector<uint8_t>(640 * 480 * 4), RowOrder::TopDown};
        for (auto& byte : image.rgba) byte = uint8_t(random());
        auto png = EncodePng(image);
        if (!png) std::abort();
        for (int i = 0; i < kPictures; ++i) {
            std::ofstream(root / "Photos" / ("p" + std::to_string(i) + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
        }
        std::atexit([] { std::error_code error; fs::remove_all(GalleryFolder(), error); });
        return root;
    }();
    return folder;
}

void GalleryOpenWorstFrame(benchmark::State& state) {
    const bool background = state.range(0) != 0;
    const fs::path& root = GalleryFolder();
    double worst = 0.0;
    double openFrame = 0.0;
    int frames = 0;
    for (auto _ : state) {
        Runtime runtime;
        runtime.screen().width = 1280;
        runtime.screen().height = 720;
        runtime.GetService<Platform>().SetGalleryRoot(root);
        auto& browser = runtime.GetService<GalleryBrowser>();
        browser.thumbnailsInBackground = background;
        runtime.GetService<FilePicker>().Request("Select a PNG image", "image/png", [](auto) {});
        ScriptedInput input(runtime.GetService<Input>());
        auto frame = [&] {
            auto start = std::chrono::steady_clock::now();
            runtime.Step(1.0f / 60);
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worst = std::max(worst, ms);
            ++frames;
            // A frame's worth of time passes, as in the app's loop.
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            return ms;
        };
        openFrame = std::max(openFrame, frame());
        // Through the list a page a frame for a while, then back to the top, as a user browsing.
        for (int i = 0; i < 120; ++i) {
            input.KeyDown(KeyCode::PageDown);
            frame();
            input.KeyUp(KeyCode::PageDown);
            frame();
        }
        input.KeyDown(KeyCode::Home);
        frame();
        input.KeyUp(KeyCode::Home);
        for (int i = 0; i < 60; ++i) frame();
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["opening_frame_ms"] = openFrame;
    state.counters["frames"] = double(frames);
}

}  // namespace

BENCHMARK(GalleryOpenWorstFrame)->Arg(1)->Arg(0)->ArgName("background")->Iterations(1)->Unit(benchmark::kMillisecond);
