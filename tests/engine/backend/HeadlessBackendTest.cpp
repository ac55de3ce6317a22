/*
 * Runs the backend that has no window: attaching it and stepping gives the runtime the size from
 * the options, the UI is laid out against that size, and asking for a picture is an error.
 */
#include <gtest/gtest.h>

#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

TEST(HeadlessBackend, SizesTheScreenOnceAndDrawsNothing) {
    Runtime runtime;
    BackendOptions options;
    options.width = 800;
    options.height = 600;
    HeadlessBackend backend(options);
    backend.Attach(runtime);
    EXPECT_TRUE(backend.headless());

    auto& canvas = runtime.CreateObject("canvas").AddComponent<Canvas>();
    SceneObject& panel = runtime.CreateObject("panel", &canvas.transform());
    auto& rect = panel.AddComponent<RectTransform>();
    // A margin of 10 on each side of 800 by 600 leaves the 780 by 580 expected below.
    rect.FillParent(10);
    panel.AddComponent<Image>();

    runtime.Step(1.0f / 60);
    EXPECT_EQ(runtime.screen().width, 800);
    EXPECT_EQ(runtime.screen().height, 600);
    EXPECT_EQ(runtime.screen().dpiScale, 1.0f);
    EXPECT_EQ(rect.GetScreenRect(), Rect(10, 10, 780, 580));

    // A script may resize the screen afterwards; later frames keep its size.
    runtime.screen().width = 400;
    runtime.Step(1.0f / 60);
    EXPECT_EQ(runtime.screen().width, 400);

    // Even after a Step there is no picture, so the caller gets an error that says why.
    auto shot = backend.CaptureFrame();
    ASSERT_FALSE(shot);
    EXPECT_EQ(shot.error().message, "screenshots need the window (not --headless)");
    backend.Present();
    EXPECT_FALSE(backend.closeRequested());
}

}  // namespace
}  // namespace Engine
