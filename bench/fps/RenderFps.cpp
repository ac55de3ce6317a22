// Frames per second of the window backend at 1280x720 with ~4,500 tiles and ~300 widgets, with
// vsync off: the scene at rest, and with one tile repainted every frame as while painting.
//   dorvane_render_fps [FRAMES]     (SDL_VIDEODRIVER=offscreen draws without a display)

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <epoxy/gl.h>

#include "engine/backend/GuiBackend.h"
#include "engine/core/Runtime.h"
#include "scenes/DemoBoard.h"
#include "scenes/DemoScene.h"

namespace {

template <typename EachFrame>
double MeasureFps(Engine::Runtime& runtime, Engine::Backend& backend, int frames, EachFrame eachFrame) {
    auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < frames; ++n) {
        eachFrame(n);
        runtime.Step(1.0f / 60);
        backend.Present();
        // The offscreen driver's swap does not wait for the drawing; a person's display would.
        glFinish();
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return frames / seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    Engine::BackendOptions options;
    options.vsync = false;
    auto backend = Engine::GuiBackend::Create(options);
    if (!backend) {
        std::fprintf(stderr, "dorvane_render_fps: %s\n", backend.error().message.c_str());
        return 1;
    }
    Engine::Runtime runtime;
    (*backend)->Attach(runtime);
    {
        Engine::Runtime::Batch batch(runtime);
        Demo::Options load;
        load.columns = 75;
        load.rows = 60;
        load.extraWidgets = 300;
        Demo::Build(runtime, load);
    }
    auto* board = runtime.FindObjectOfType<DemoBoard>();
    MeasureFps(runtime, **backend, 30, [](int) {});  // uploads and glyph atlas

    double still = MeasureFps(runtime, **backend, frames, [](int) {});
    double painting = MeasureFps(runtime, **backend, frames, [&](int n) {
        board->paintColor = (n % 2) ? Engine::Color::White() : Engine::Color::Black();
        board->Paint(n % board->columns, (n / board->columns) % board->rows);
    });
    std::printf("render %dx%d, %zu tiles, %d widgets, %d frames each\n", runtime.screen().width,
                runtime.screen().height, board->tiles.size(), 300, frames);
    std::printf("  at rest:              %7.1f frames/s\n", still);
    std::printf("  one tile per frame:   %7.1f frames/s\n", painting);
    return 0;
}
