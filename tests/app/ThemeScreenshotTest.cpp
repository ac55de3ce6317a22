// The background themes in a real window (drawn offscreen): the backdrop's picture shows behind
// the model in place of the camera's plain colour, each screen point taking the texel of the
// picture where its ray meets the backdrop, in a 16:9 and a 3:1 window; the cape's tiles still
// show in their colours in front of it.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <glm/mat4x4.hpp>

#include "EditorWindow.h"
#include "engine/backend/GuiBackend.h"
#include "engine/gfx/MeshRenderer.h"
#include "screens/ThemeManager.h"

namespace {

// What GL's bilinear filter with clamped edges reads at uv.
Rgb Bilinear(const Engine::Texture& texture, glm::vec2 uv) {
    float x = uv.x * float(texture.width()) - 0.5f, y = uv.y * float(texture.height()) - 0.5f;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    auto at = [&](int i, int j) { return texture.GetPixel(i, j); };
    auto mix = [](Engine::Color a, Engine::Color b, float t) {
        return Engine::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f);
    };
    return ToRgb(mix(mix(at(x0, y0), at(x0 + 1, y0), fx), mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy));
}

struct WindowSize {
    int width, height;
};

class ThemeScreenshot : public ::testing::TestWithParam<WindowSize>, protected EditorWindow {
protected:
    void SetUp() override {
        if (auto opened = Open(GetParam().width, GetParam().height); !opened) {
            GTEST_SKIP() << opened.error().message;
        }
    }

    // Where the camera's ray through p meets the backdrop quad, in the quad's uv.
    glm::vec2 BackdropUv(glm::vec2 p) {
        Engine::Ray ray = Engine::Camera::Main(editor.runtime)->ScreenPointToRay(p);
        glm::mat4 toQuad = themes().BGMR->transform().worldToLocalMatrix();
        glm::vec3 origin = glm::vec3(toQuad * glm::vec4(ray.origin, 1.0f));
        glm::vec3 direction = glm::vec3(toQuad * glm::vec4(ray.direction, 0.0f));
        glm::vec3 local = origin - direction * (origin.z / direction.z);
        return glm::vec2(local) + 0.5f;
    }

    ThemeManager& themes() { return *editor.parts().themeManager; }

    // Points off the model and the controls: the corners and four between them and the middle.
    std::vector<glm::vec2> BackgroundPoints() const {
        const float w = float(frame.width), h = float(frame.height);
        std::vector<glm::vec2> points;
        for (glm::vec2 f : {glm::vec2(0.002f, 0.003f), glm::vec2(0.997f, 0.003f), glm::vec2(0.002f, 0.996f),
                            glm::vec2(0.997f, 0.996f), glm::vec2(0.25f, 0.2f), glm::vec2(0.75f, 0.2f),
                            glm::vec2(0.25f, 0.78f), glm::vec2(0.75f, 0.78f)}) {
            points.push_back(glm::floor(f * glm::vec2(w, h)) + 0.5f);
        }
        return points;
    }
};

TEST_P(ThemeScreenshot, TheThemesPictureShowsBehindTheModel) {
    Frame();
    ASSERT_EQ(frame.width, GetParam().width);
    ASSERT_EQ(frame.height, GetParam().height);
    const Rgb plain = ToRgb(Engine::Camera::Main(editor.runtime)->backgroundColor);
    for (int theme : {ThemeManager::kDefaultThemeIndex, 6, 2}) {
        SCOPED_TRACE("theme " + std::to_string(theme));
        editor.Call("ThemeManager.ChangeTheThemeWithIndex", theme);
        Frame();
        const Engine::Texture& picture = *themes().colorThemes[size_t(theme)].GridMaterial->mainTexture;
        int unlikePlain = 0;
        for (glm::vec2 p : BackgroundPoints()) {
            glm::vec2 uv = BackdropUv(p);
            ASSERT_TRUE(uv.x > 0.0f && uv.x < 1.0f && uv.y > 0.0f && uv.y < 1.0f)
                << "off the backdrop at " << p.x << "," << p.y;
            Rgb seen = At(p), want = Bilinear(picture, uv);
            EXPECT_LE(Distance(seen, want), 8) << "at " << p.x << "," << p.y << ": " << seen.r << " " << seen.g << " "
                                               << seen.b << " for " << want.r << " " << want.g << " " << want.b;
            if (Distance(seen, plain) > 24) ++unlikePlain;
        }
        EXPECT_GE(unlikePlain, 4) << "the background looks like the camera's plain colour";
    }
}

TEST_P(ThemeScreenshot, TheCapesTilesShowInTheirColoursInFrontOfTheBackdrop) {
    Frame();
    Main::View::BodyPart& face = editor.Part("cape.front");
    int checked = 0, wrong = 0;
    for (int i = 0; i < face.width; ++i) {
        for (int j = 0; j < face.height; ++j) {
            Engine::Color colour = editor.TileColor("cape.front", i, j);
            if (colour.a < 1.0f) continue;
            ++checked;
            glm::vec2 p = editor.ScreenPoint("cape.front", i, j);
            if (Distance(At(p), ToRgb(colour)) > 9) ++wrong;
        }
    }
    EXPECT_EQ(checked, 10 * 16);
    EXPECT_EQ(wrong, 0) << "tiles not shown in their colour";
}

INSTANTIATE_TEST_SUITE_P(Windows, ThemeScreenshot, ::testing::Values(WindowSize{1280, 720}, WindowSize{1800, 600}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
