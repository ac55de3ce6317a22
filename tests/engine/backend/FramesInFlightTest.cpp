// The window backend with vsync off, drawing as fast as it can through SDL's offscreen driver,
// whose swap never waits: the process must not grow with the frames it draws. Without a bound on
// the frames in flight, Mesa's software rasteriser queued frames faster than it drew them and this
// scene grew by 650 to 850 MiB between frames 300 and 3000; with it, by nothing.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/GuiBackend.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace Engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
#define DORVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DORVANE_ASAN 1
#endif
#endif

double PeakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

struct FramesInFlight : ::testing::Test {
    std::unique_ptr<GuiBackend> backend;
    Runtime runtime;  // after the backend, so it goes first

    void SetUp() override {
        if (!std::getenv("DORVANE_TEST_ON_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        BackendOptions options;
        options.width = 640;
        options.height = 360;
        options.vsync = false;
        auto created = GuiBackend::Create(options);
        if (!created) GTEST_SKIP() << "no GL context: " << created.error().message;
        backend = std::move(*created);
        backend->Attach(runtime);
    }

    // Like the editor, only with more to fill: a grid of tiles under a camera, a textured picture
    // among them and four textured, translucent panels over the whole window, so that drawing a
    // frame takes the rasteriser much longer than recording it.
    void BuildScene() {
        SceneObject& eye = runtime.CreateObject("Main Camera");
        eye.transform().SetPosition({0, 0, -10});
        eye.AddComponent<Camera>().backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
        constexpr int kGrid = 24;
        auto tiles = std::make_shared<Material>("tiles");
        for (int y = 0; y < kGrid; ++y) {
            for (int x = 0; x < kGrid; ++x) {
                SceneObject& tile = runtime.CreateObject("tile");
                tile.transform().SetPosition({(float(x) / kGrid - 0.5f) * 8, (float(y) / kGrid - 0.5f) * 8, 0});
                tile.transform().SetLocalScale({7.0f / kGrid, 7.0f / kGrid, 1});
                auto& renderer = tile.AddComponent<MeshRenderer>(Mesh::Quad(), tiles);
                renderer.mesh->SetAllColors({float(x) / kGrid, float(y) / kGrid, 0.5f});
            }
        }
        auto texture = std::make_shared<Texture>(512, 512);
        for (int i = 0; i < 512; ++i) texture->SetPixel(i, i, Color::White());
        texture->Apply();
        auto picture = std::make_shared<Material>("picture", Material::Shading::Textured);
        picture->mainTexture = texture;
        SceneObject& shown = runtime.CreateObject("picture");
        shown.transform().SetLocalScale({3, 3, 1});
        shown.AddComponent<MeshRenderer>(Mesh::Quad(), picture);

        auto& canvas = runtime.CreateObject("canvas").AddComponent<Canvas>();
        for (int i = 0; i < 4; ++i) {
            SceneObject& panel = runtime.CreateObject("panel", &canvas.transform());
            auto& rect = panel.AddComponent<RectTransform>();
            rect.SetAnchors({0, 0}, {1, 1});
            rect.sizeDelta = {0, 0};
            panel.AddComponent<Image>(Sprite::Whole(texture)).color = {1.0f, 1.0f, 1.0f, 0.25f};
        }
    }

    void Draw(int frames) {
        for (int n = 0; n < frames; ++n) {
            runtime.Step(1.0f / 60);
            backend->Present();
        }
    }
};

TEST_F(FramesInFlight, MemoryStaysFlatHoweverManyFramesAreDrawn) {
#ifdef DORVANE_ASAN
    // AddressSanitizer holds freed memory back for a while, which is all this would measure.
    GTEST_SKIP() << "peak memory is the sanitizer's here";
#endif
    BuildScene();
    Draw(300);
    ASSERT_GE(backend->renderer().lastFrame().drawCalls, 3) << "tiles, picture and panel";
    const double early = PeakRssMiB();

    Draw(2700);
    const double late = PeakRssMiB();
    EXPECT_LT(late - early, 100.0) << "peak RSS " << early << " MiB after 300 frames, " << late << " MiB after 3000";
    EXPECT_LE(backend->frameFences().inFlight(), GlFrameFences::kFramesInFlight);
}

TEST_F(FramesInFlight, ScreenshotsStillSeeTheFrameJustDrawn) {
    // Waiting on old frames must not change what the current one reads back.
    SceneObject& eye = runtime.CreateObject("Main Camera");
    eye.transform().SetPosition({0, 0, -10});
    Camera& camera = eye.AddComponent<Camera>();
    for (int n = 0; n < 6; ++n) {
        camera.backgroundColor = n % 2 ? Color{1.0f, 0.0f, 0.0f, 1.0f} : Color{0.0f, 0.0f, 1.0f, 1.0f};
        runtime.Step(1.0f / 60);
        auto frame = backend->CaptureFrame();
        ASSERT_TRUE(frame) << frame.error().message;
        EXPECT_EQ(frame->rgba[0], n % 2 ? 255 : 0) << "frame " << n;
        EXPECT_EQ(frame->rgba[2], n % 2 ? 0 : 255) << "frame " << n;
        backend->Present();
        EXPECT_LE(backend->frameFences().inFlight(), GlFrameFences::kFramesInFlight);
    }
    EXPECT_EQ(backend->frameFences().inFlight(), GlFrameFences::kFramesInFlight);
}

}  // namespace
}  // namespace Engine
