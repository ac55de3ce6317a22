// The gallery picker opening on a folder of 2,000 pictures and scrolled through to the end: the
// worst main-thread frame, with the previews made on the worker thread and, for comparison, on
// the main thread a few per frame. The pictures are camera-sized (2048x1536) PNGs of noise, so a
// decode costs what a real photo's does; they are hard links to one file, so the folder takes the
// disk space of one picture.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
#include "engine/platform/GalleryIndex.h"
#include "engine/services/Platform.h"
#include "engine/ui/GalleryBrowser.h"

namespace {

using namespace Engine;
namespace fs = std::filesystem;

// "<prefix><n>.png"
std::string Numbered(const char* prefix, int n) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%d.png", prefix, n);
    return name;
}


constexpr int kPictures = 2000;

const fs::path& GalleryFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "dorvane-bench-gallery-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        fs::path root(pattern);
        fs::create_directories(root / "Photos");
        std::mt19937 random(7);
        DecodedImage image{2048, 1536, std::vector<uint8_t>(2048 * 1536 * 4), RowOrder::TopDown};
        for (auto& byte : image.rgba) byte = uint8_t(random());
        auto png = EncodePng(image);
        if (!png) std::abort();
        const fs::path first = root / "Photos" / "p0.png";
        std::ofstream(first, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
        for (int i = 1; i < kPictures; ++i) {
            fs::path file = root / "Photos" / Numbered("p", i);
            std::error_code error;
            fs::create_hard_link(first, file, error);
            if (error) fs::copy_file(first, file);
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

namespace {

// The listing alone, which the opening frame does on the main thread.
void GalleryScan2000(benchmark::State& state) {
    const fs::path& root = GalleryFolder();
    for (auto _ : state) benchmark::DoNotOptimize(Engine::GalleryIndex::Scan(root, "image/png"));
}

}  // namespace

BENCHMARK(GalleryScan2000)->Unit(benchmark::kMillisecond);
