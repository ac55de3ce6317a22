// Frames per second of the editor in its window at 1280x720 with vsync off: every model's tiles
// built, the cape shown, the main screen on; at rest, and with one tile of the cape's outer face
// repainted every frame as while painting. Also what the drawing takes of each frame (scene and
// UI batched, drawn and finished) and the process's peak memory.
// First, before those, frames drawn back to back as the app draws them, nothing finished: the
// peak memory after 1, 600, 3000 ... of them shows whether frames pile up in the driver.
//   dorvane_render_fps [FRAMES [UNPACED_FRAMES]]   (defaults 300 and 600;
//                                                    SDL_VIDEODRIVER=offscreen draws without a display)

#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "core/BodyPart.h"
#include "core/Pixel.h"
#include "engine/backend/GuiBackend.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/services/Platform.h"
#include "engine/platform/Resources.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "scenes/EditorScene.h"

namespace {

using Seconds = std::chrono::duration<double>;

struct Measured {
    double framesPerSecond = 0;
    double drawMilliseconds = 0;  // per frame
};

// Wraps the backend's render hook so the time spent drawing is counted apart from the logic.
class DrawTimer {
public:
    explicit DrawTimer(Engine::Runtime& runtime) {
        auto render = runtime.renderHook;
        runtime.renderHook = [this, render] {
            auto start = std::chrono::steady_clock::now();
            render();
            // The offscreen driver's swap does not wait for the drawing; a person's display would.
            if (finish) glFinish();
            total += std::chrono::steady_clock::now() - start;
        };
    }
    Seconds total{0};
    bool finish = true;
};

template <typename EachFrame>
Measured MeasureFps(Engine::Runtime& runtime, Engine::Backend& backend, DrawTimer& timer, int frames,
                    EachFrame eachFrame) {
    timer.total = Seconds(0);
    auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < frames; ++n) {
        eachFrame(n);
        runtime.Step(1.0f / 60);
        backend.Present();
    }
    double seconds = Seconds(std::chrono::steady_clock::now() - start).count();
    return {frames / seconds, timer.total.count() * 1000.0 / frames};
}

double PeakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Tiles drawn (an erased tile's renderer is off) and widgets drawn.
int ShownTiles(Engine::Runtime& runtime) {
    auto tiles = runtime.FindObjectsOfType<Main::View::Pixel>();
    return int(std::count_if(tiles.begin(), tiles.end(),
                             [](const Main::View::Pixel* t) { return t->myRenderer && t->myRenderer->enabled(); }));
}

int ShownWidgets(Engine::Runtime& runtime) {
    auto widgets = runtime.FindObjectsOfType<Engine::Graphic>();
    return int(std::count_if(widgets.begin(), widgets.end(), [](const Engine::Graphic* g) { return g->enabled(); }));
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const int unpacedFrames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 600;
    Engine::Log::SetEnabled(false);

    std::string pattern = (std::filesystem::temp_directory_path() / "dorvane-fps-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "dorvane_render_fps: cannot make a scratch folder\n");
        return 1;
    }
    const std::filesystem::path dataFolder = pattern;

    Engine::BackendOptions options;
    options.vsync = false;
    auto backend = Engine::GuiBackend::Create(options);
    if (!backend) {
        std::fprintf(stderr, "dorvane_render_fps: %s\n", backend.error().message.c_str());
        std::filesystem::remove_all(dataFolder);
        return 1;
    }
    int exitCode = 0;
    {
        auto store = Engine::SettingsStore::OpenInMemory();
        Engine::Runtime runtime;
        (*backend)->Attach(runtime);
        auto& platform = runtime.GetService<Engine::Platform>();
        platform.SetPrefs(&store);
        platform.SetPersistentDataPath(dataFolder);
        platform.SetResources(Engine::Resources({DORVANE_SOURCE_ASSETS_DIR}));
        {
            Engine::Runtime::Batch batch(runtime);
            Scenes::BuildEditor(runtime, {});
        }
        DrawTimer timer(runtime);
        // The elytra builds its tiles when first shown; then back to the cape. The rest of the
        // warm-up uploads the meshes and fills the glyph atlas.
        auto& operations = runtime.GetService<Engine::OperationRegistry>();
        MeasureFps(runtime, **backend, timer, 3, [](int) {});
        (void)operations.Call("Cape.NewSetup", 3);
        MeasureFps(runtime, **backend, timer, 3, [](int) {});
        (void)operations.Call("Cape.NewSetup", 0);
        MeasureFps(runtime, **backend, timer, 30, [](int) {});

        Main::View::BodyPart* face = nullptr;
        for (auto* part : runtime.FindObjectsOfType<Main::View::BodyPart>()) {
            if (part->name == "cape.front") face = part;
        }
        if (!face || !face->HasPixelsData()) {
            std::fprintf(stderr, "dorvane_render_fps: the cape has no tiles (are the assets there?)\n");
            exitCode = 1;
        } else {
            // Frame counts at which the peak memory is shown.
            std::vector<int> marks;
            for (int mark : {1, 600, 3000}) {
                if (mark < unpacedFrames) marks.push_back(mark);
            }
            marks.push_back(unpacedFrames);
            std::printf("unpaced, as the app draws with vsync off, after the warm-up:\n");
            timer.finish = false;
            int drawn = 0;
            for (int mark : marks) {
                Measured unpaced = MeasureFps(runtime, **backend, timer, mark - drawn, [](int) {});
                drawn = mark;
                std::printf("  %5d frames:         %7.1f frames/s   peak RSS %7.1f MiB\n", drawn,
                            unpaced.framesPerSecond, PeakRssMiB());
            }
            glFinish();
            timer.finish = true;

            Measured still = MeasureFps(runtime, **backend, timer, frames, [](int) {});
            Measured painting = MeasureFps(runtime, **backend, timer, frames, [&](int n) {
                Main::View::Pixel* tile = face->GetPixel(n % face->width, (n / face->width) % face->height);
                tile->ChangeColor(n % 2 ? Engine::Color::White() : Engine::Color::Black());
            });
            std::printf("render %dx%d, %d tiles, %d widgets, %d frames each\n", runtime.screen().width,
                        runtime.screen().height, ShownTiles(runtime), ShownWidgets(runtime), frames);
            std::printf("  at rest:              %7.1f frames/s   drawing %6.2f ms/frame\n", still.framesPerSecond,
                        still.drawMilliseconds);
            std::printf("  one tile per frame:   %7.1f frames/s   drawing %6.2f ms/frame\n", painting.framesPerSecond,
                        painting.drawMilliseconds);
            std::printf("  peak RSS:             %7.1f MiB\n", PeakRssMiB());
        }
    }
    backend->reset();
    std::filesystem::remove_all(dataFolder);
    return exitCode;
}
