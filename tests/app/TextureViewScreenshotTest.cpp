// The 2D texture view drawn beside the model in a real window (offscreen, skipped without GL):
// its texels show the tiles' colours, the model moves left to stay clear of it, and a pixel
// painted on the model shows in the view in the next frame by uploading only that texel.

#include <cstdlib>
#include <fstream>
#include <string>

#include "EditorWindow.h"
#include "engine/gfx/ImageCodec.h"
#include "screens/TextureView.h"

namespace {

class TextureViewScreenshot : public ::testing::Test, protected EditorWindow {
protected:
    void SetUp() override {
        if (auto opened = Open(); !opened) GTEST_SKIP() << opened.error().message;
        editor.Call("TextureView.Show", 1);
        Frame();
        Frame();
        view = editor.runtime.FindObjectOfType<Main::View::TextureView>();
        ASSERT_NE(view, nullptr);
    }

    void ExpectColor(Rgb seen, Engine::Color want, const std::string& what) {
        EXPECT_LE(Distance(seen, ToRgb(want)), 9) << what << ": saw " << seen.r << "," << seen.g << "," << seen.b;
    }

    void Save(const std::string& name) {
        const char* folder = std::getenv("DORVANE_SHOT_DIR");
        if (!folder) return;
        auto png = Engine::EncodePng(frame);
        ASSERT_TRUE(png) << png.error().message;
        std::ofstream out(std::string(folder) + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    }

    Main::View::TextureView* view = nullptr;
};

TEST_F(TextureViewScreenshot, TheViewShowsTheTilesBesideTheShiftedModel) {
    Engine::Rect panel = view->PanelScreenRect();
    ASSERT_GT(panel.width, 0.0f);
    // Every opaque texel of the cape's outer face shows its tile's colour in the view.
    Main::View::BodyPart& face = editor.Part("cape.front");
    int checked = 0;
    for (int i = 0; i < face.width; ++i) {
        for (int j = 0; j < face.height; ++j) {
            Engine::Color color = face.GetPixelColor(i, j);
            // The face's label sits on its middle.
            bool underLabel = i >= 3 && i <= 6 && j >= 7 && j <= 8;
            if (color.a < 1.0f || underLabel) continue;
            auto at = view->TexelOnScreen(face.skinX + i, face.skinY + j);
            ASSERT_TRUE(at.has_value());
            // A little off the centre: the hover square and grid lines stay clear of it.
            ExpectColor(At(*at + glm::vec2(2.0f, 2.0f)), color, "texel of tile [" + std::to_string(i) + ", " +
                                                                   std::to_string(j) + "]");
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
    // The model stays clear of the panel: its middle is left of the panel and of the screen's middle.
    glm::vec2 middle = editor.ScreenPoint("cape.front", 5, 8);
    EXPECT_LT(middle.x, panel.x - 100.0f);
    EXPECT_LT(middle.x, 600.0f);
    Save("texture-view-cape.png");
}

TEST_F(TextureViewScreenshot, APixelPaintedOnTheModelShowsNextFrameByUploadingOnlyItsTexel) {
    const Engine::Color paint(0.91f, 0.12f, 0.39f, 1.0f);
    editor.Call("ColorController.SetColor", std::string("E81F63"));
    editor.input.Press(editor.ScreenPoint("cape.front", 4, 8));
    Frame();
    auto at = view->TexelOnScreen(5, 8);
    ASSERT_TRUE(at.has_value());
    ExpectColor(At(*at + glm::vec2(3.0f, 3.0f)), paint, "the painted texel in the view");
    const auto& stats = backend->renderer().lastFrame();
    EXPECT_GE(stats.textureRegionUploads, 1u);
    // Far less than the 22x17 picture: the texel, and whatever else of the frame changed.
    EXPECT_LT(stats.textureBytesUploaded, size_t(22 * 17 * 4));
    editor.input.Release();
    Frame();
    Save("texture-view-painted.png");
}

}  // namespace
