// What a person sees of the demo scene in a real window (drawn offscreen, no display needed):
// tiles at their projected places in their colours, the button, the title and the icon.

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/backend/GuiBackend.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "scenes/DemoBoard.h"
#include "scenes/DemoScene.h"

namespace {

// Draws the demo scene through the GUI backend and checks the captured pixels. The fixture creates
// the backend, attaches the runtime and builds the scene; Frame then steps, captures and presents,
// and the pixel helpers read the last capture, so a test must call Frame after a change before it
// looks. Expected positions come from the camera's projection and the controls' own rectangles,
// and tile colours come from the board.
struct Pixel {
    int r, g, b;
};

class DemoScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the backend is created, because SDL picks its video driver when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Engine::BackendOptions options;
        options.width = 960;
        options.height = 540;
        options.vsync = false;
        auto created = Engine::GuiBackend::Create(options);
        // The skip leaves SetUp at once and the test body does not run, so the null backend is not
        // used.
        if (!created) GTEST_SKIP() << "no GL context: " << created.error().message;
        backend = std::move(*created);
        backend->Attach(runtime);
        {
            Engine::Runtime::Batch batch(runtime);
            Demo::Build(runtime, Demo::Options{});
        }
        board = runtime.FindObjectOfType<DemoBoard>();
        ASSERT_NE(board, nullptr);
    }

    void Frame() {
        runtime.Step(1.0f / 60);
        auto captured = backend->CaptureFrame();
        ASSERT_TRUE(captured.ok()) << captured.error().message;
        frame = std::move(*captured);
        backend->Present();
    }

    // A pixel at a point in screen pixels with the origin at the bottom-left.
    Pixel At(glm::vec2 p) const {
        // Rows are stored from the top, so y is flipped: in a 540-pixel-high frame, y = 4 reads
        // row 535.
        int x = int(p.x), y = frame.height - 1 - int(p.y);
        EXPECT_TRUE(x >= 0 && y >= 0 && x < frame.width && y < frame.height) << x << "," << y;
        const uint8_t* px = frame.rgba.data() + (size_t(y) * size_t(frame.width) + size_t(x)) * 4;
        return {px[0], px[1], px[2]};
    }

    // Each channel may differ by up to 3 of 255, which leaves room for rounding and blending.
    static void ExpectColor(Pixel seen, Engine::Color want, const std::string& what) {
        Engine::Color32 w = want.ToColor32();
        EXPECT_NEAR(seen.r, w.r, 3) << what;
        EXPECT_NEAR(seen.g, w.g, 3) << what;
        EXPECT_NEAR(seen.b, w.b, 3) << what;
    }

    Engine::Rect ScreenRectOf(const char* name) {
        Engine::SceneObject* object = runtime.Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? object->GetComponent<Engine::RectTransform>()->GetScreenRect() : Engine::Rect();
    }

    // Pixels inside the rectangle that differ clearly from the backdrop colour.
    int InkIn(Engine::Rect rect, Pixel backdrop) const {
        int ink = 0;
        for (int y = int(rect.y); y < int(rect.yMax()); ++y) {
            for (int x = int(rect.x); x < int(rect.xMax()); ++x) {
                Pixel p = At({float(x), float(y)});
                // The three channel differences are added up: white on the button colour {51, 153,
                // 219} gives 204 + 102 + 36 = 342 and counts as ink.
                if (std::abs(p.r - backdrop.r) + std::abs(p.g - backdrop.g) + std::abs(p.b - backdrop.b) > 120) ++ink;
            }
        }
        return ink;
    }

    // Declared before the backend, so the runtime is destroyed after the backend that was attached
    // to it.
    Engine::Runtime runtime;
    std::unique_ptr<Engine::GuiBackend> backend;
    DemoBoard* board = nullptr;
    Engine::DecodedImage frame;
};

TEST_F(DemoScreenshot, ShowsTilesButtonTitleAndIcon) {
    Frame();
    ASSERT_EQ(frame.width, 960);
    ASSERT_EQ(frame.height, 540);
    Engine::Camera* camera = Engine::Camera::Main(runtime);
    ExpectColor(At({4, 4}), camera->backgroundColor, "background");
    for (int j = 0; j < board->rows; ++j) {
        for (int i = 0; i < board->columns; ++i) {
            glm::vec2 at(camera->WorldToScreenPoint(*board->TileWorldCenter(i, j)));
            ExpectColor(At(at), board->TileColor(i, j), "tile " + std::to_string(i) + "," + std::to_string(j));
        }
    }
    Engine::Rect button = ScreenRectOf("DemoButton");
    // Sampled 6 pixels inside the left edge, away from the centre where label text could cover the
    // button's colour.
    ExpectColor(At({button.x + 6, button.center().y}), {0.20f, 0.60f, 0.86f}, "button");
    // The label is white on the button; the title and the icon stand out from the background.
    EXPECT_GT(InkIn(ScreenRectOf("Label"), {51, 153, 219}), 30);
    Pixel backdrop{33, 38, 48};
    EXPECT_GT(InkIn(ScreenRectOf("Title"), backdrop), 100);
    EXPECT_GT(InkIn(ScreenRectOf("DemoIcon"), backdrop), 50) << "the icon font draws nothing";
}

TEST_F(DemoScreenshot, PaintingAndRecolouringShowOnTheNextFrame) {
    Frame();
    Engine::Camera* camera = Engine::Camera::Main(runtime);
    glm::vec2 tile(camera->WorldToScreenPoint(*board->TileWorldCenter(2, 1)));
    Engine::ScriptedInput pointer(runtime.GetService<Engine::Input>());
    // Press and release get a frame each, so the input is stepped once with the pointer down and
    // once with it up.
    pointer.Press(tile);
    Frame();
    pointer.Release();
    Frame();
    ExpectColor(At(tile), Engine::Color::White(), "painted tile");

    glm::vec2 other(camera->WorldToScreenPoint(*board->TileWorldCenter(0, 0)));
    // Kept to show that the board's own colour changed; otherwise the pixel check below would also
    // pass if Recolor did nothing.
    Engine::Color before = board->TileColor(0, 0);
    board->Recolor();
    Frame();
    EXPECT_FALSE(board->TileColor(0, 0) == before);
    ExpectColor(At(other), board->TileColor(0, 0), "recoloured tile");
}

}  // namespace
