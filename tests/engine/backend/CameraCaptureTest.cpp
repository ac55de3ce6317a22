// One camera drawn into an offscreen picture of its own size through a real GL context (SDL's
// offscreen driver), beside the window's frame, which must come out as before.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/backend/GuiBackend.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraCapture.h"
#include "engine/gfx/MeshRenderer.h"

namespace Engine {
namespace {

const Color kBackground{0.1f, 0.2f, 0.3f, 1.0f};

bool Near(const DecodedImage& image, int x, int y, Color expected, int tolerance = 3) {
    const uint8_t* p = image.rgba.data() + (size_t(y) * size_t(image.width) + size_t(x)) * 4;
    Color32 e = expected.ToColor32();
    return std::abs(p[0] - e.r) <= tolerance && std::abs(p[1] - e.g) <= tolerance && std::abs(p[2] - e.b) <= tolerance &&
           p[3] == 255;
}

struct CameraCaptureGl : ::testing::Test {
    std::unique_ptr<GuiBackend> backend;
    Runtime runtime;
    Camera* camera = nullptr;

    void SetUp() override {
        if (!std::getenv("DORVANE_TEST_ON_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        BackendOptions options;
        options.width = 320;
        options.height = 240;
        options.vsync = false;
        auto created = GuiBackend::Create(options);
        if (!created) GTEST_SKIP() << "no GL context: " << created.error().message;
        backend = std::move(*created);
        backend->Attach(runtime);
        SceneObject& eye = runtime.CreateObject("Main Camera");
        eye.transform().SetPosition({0, 0, -10});
        camera = &eye.AddComponent<Camera>();
        camera->backgroundColor = kBackground;
        // The window shows the camera in its left half: the capture keeps its own square shape.
        camera->rect = {0.0f, 0.0f, 0.5f, 1.0f};
    }

    SceneObject& AddQuad(glm::vec3 position, float size, Color color) {
        SceneObject& object = runtime.CreateObject("quad");
        object.transform().SetPosition(position);
        object.transform().SetLocalScale({size, size, 1});
        auto material = std::make_shared<Material>("tiles");
        object.AddComponent<MeshRenderer>(Mesh::Quad(), material).mesh->SetAllColors(color);
        return object;
    }

    DecodedImage WindowFrame() {
        runtime.Step(1.0f / 60);
        auto frame = backend->CaptureFrame();
        EXPECT_TRUE(frame) << frame.error().message;
        backend->Present();
        return frame ? *frame : DecodedImage{};
    }
};

TEST_F(CameraCaptureGl, QuadInFrontOfTheCameraShowsAtTheCentreOfTheCapture) {
    const Color red{1.0f, 0.0f, 0.0f};
    const Color green{0.0f, 1.0f, 0.0f};
    SceneObject& redQuad = AddQuad({0, 0, 0}, 2.0f, red);
    AddQuad({3, 0, 0}, 2.0f, green);  // right of the centre, as the camera looks along +z
    const DecodedImage before = WindowFrame();

    auto& capture = runtime.GetService<CameraCapture>();
    ASSERT_TRUE(capture.available());
    auto image = capture.Render(*camera, 120, 120);
    ASSERT_TRUE(image) << image.error().message;
    ASSERT_EQ(image->width, 120);
    ASSERT_EQ(image->height, 120);
    ASSERT_EQ(image->rgba.size(), size_t(120 * 120 * 4));
    // 60 degrees tall at distance 10: the picture spans about 11.5 units, 10.4 px a unit.
    EXPECT_TRUE(Near(*image, 60, 60, red));
    EXPECT_TRUE(Near(*image, 60, 67, red));
    EXPECT_TRUE(Near(*image, 60, 75, kBackground));
    EXPECT_TRUE(Near(*image, 60 + 31, 60, green));
    EXPECT_TRUE(Near(*image, 2, 2, kBackground));
    EXPECT_TRUE(Near(*image, 117, 117, kBackground));

    // Another size works as well, and the window's next frame is the same as before.
    auto wide = capture.Render(*camera, 200, 100);
    ASSERT_TRUE(wide) << wide.error().message;
    EXPECT_TRUE(Near(*wide, 100, 50, red));
    const DecodedImage after = WindowFrame();
    ASSERT_EQ(after.rgba.size(), before.rgba.size());
    EXPECT_TRUE(after.rgba == before.rgba);

    // What moves between two captures of one frame (a posed subject) shows where it went.
    redQuad.transform().SetPosition({-3, 0, 0});
    auto moved = capture.Render(*camera, 120, 120);
    ASSERT_TRUE(moved) << moved.error().message;
    EXPECT_TRUE(Near(*moved, 60, 60, kBackground));
    EXPECT_TRUE(Near(*moved, 60 - 31, 60, red));
}

TEST_F(CameraCaptureGl, RefusesSizesOutOfRange) {
    auto& capture = runtime.GetService<CameraCapture>();
    EXPECT_FALSE(capture.Render(*camera, 0, 10));
    EXPECT_FALSE(capture.Render(*camera, 10, CameraCapture::kMaxSize + 1));
}

TEST(CameraCapture, WithoutAWindowEveryCaptureFailsClearly) {
    Runtime runtime;
    HeadlessBackend backend(BackendOptions{});
    backend.Attach(runtime);
    Camera& camera = runtime.CreateObject("eye").AddComponent<Camera>();
    auto& capture = runtime.GetService<CameraCapture>();
    EXPECT_FALSE(capture.available());
    auto image = capture.Render(camera, 64, 64);
    ASSERT_FALSE(image);
    EXPECT_EQ(image.error().message, "rendering a camera needs a window");
}

}  // namespace
}  // namespace Engine
