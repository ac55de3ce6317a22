// What a person sees of the editor in a real window (drawn offscreen, no display needed): the
// cape's tiles where they project and in their colours, a pencil stroke, the elytra in place of
// the cape, the header, the pencil's selection ring and an error dialog. Regions are sampled with a
// tolerance.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <glm/trigonometric.hpp>

#include "EditorWindow.h"
#include "core/RootView.h"
#include "engine/backend/GuiBackend.h"
#include "engine/sandbox/AdSandbox.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "promo/ads/AdmobManager.h"
#include "promo/ads/KorvelAd.h"
#include "scenes/AdObjects.h"
#include "screens/ErrorCanvas.h"
#include "screens/MasterCanvas.h"
#include "support/LoopbackHttpServer.h"

namespace {

// "[i, j]"
std::string TileName(int i, int j) {
    std::string name = "[";
    name += std::to_string(i);
    name += ", ";
    name += std::to_string(j);
    name += "]";
    return name;
}

const Engine::Color kAccentRing{0.23f, 0.60f, 0.85f, 1.0f};

class EditorScreenshot : public ::testing::Test, protected EditorWindow {
protected:
    void SetUp() override {
        if (auto opened = Open(); !opened) GTEST_SKIP() << opened.error().message;
    }

    static void ExpectColor(Rgb seen, Engine::Color want, const std::string& what, int tolerance = 3) {
        Rgb w = ToRgb(want);
        EXPECT_NEAR(seen.r, w.r, tolerance) << what;
        EXPECT_NEAR(seen.g, w.g, tolerance) << what;
        EXPECT_NEAR(seen.b, w.b, tolerance) << what;
    }

    // The opaque tiles of the face that do not show their colour at their projected centre;
    // `checked` counts the opaque tiles.
    std::vector<std::string> TilesNotShown(const std::string& part, int& checked) {
        Main::View::BodyPart& face = editor.Part(part);
        std::vector<std::string> wrong;
        checked = 0;
        for (int i = 0; i < face.width; ++i) {
            for (int j = 0; j < face.height; ++j) {
                Engine::Color colour = editor.TileColor(part, i, j);
                if (colour.a < 1.0f) continue;
                ++checked;
                Rgb seen = At(editor.ScreenPoint(part, i, j)), want = ToRgb(colour);
                if (std::abs(seen.r - want.r) > 3 || std::abs(seen.g - want.g) > 3 || std::abs(seen.b - want.b) > 3) {
                    wrong.push_back(TileName(i, j));
                }
            }
        }
        return wrong;
    }

    void ExpectWholeFaceShown(const std::string& part, int tiles) {
        int checked = 0;
        std::vector<std::string> wrong = TilesNotShown(part, checked);
        EXPECT_EQ(checked, tiles) << part << ": opaque tiles";
        EXPECT_THAT(wrong, ::testing::IsEmpty()) << part << ": tiles not shown in their colour";
    }

    // Pixels of the whole frame within the tolerance of the colour.
    int CountColor(Engine::Color color, int tolerance = 6) const {
        Rgb want = ToRgb(color);
        int count = 0;
        for (size_t n = 0; n + 3 < frame.rgba.size(); n += 4) {
            Rgb p{frame.rgba[n], frame.rgba[n + 1], frame.rgba[n + 2]};
            if (Distance(p, want) <= tolerance) ++count;
        }
        return count;
    }

    // Ink of a text: the pixels of the rectangle that differ strongly between a frame with the text
    // and the current frame, drawn without it.
    int InkIn(const Engine::Rect& rect, const Engine::DecodedImage& withText) const {
        int ink = 0;
        for (int y = int(rect.y); y < int(rect.yMax()); ++y) {
            for (int x = int(rect.x); x < int(rect.xMax()); ++x) {
                const glm::vec2 p{float(x), float(y)};
                if (Distance(PixelOf(withText, p), At(p)) > 120) ++ink;
            }
        }
        return ink;
    }

    Engine::Rect ScreenRectOf(const char* name) {
        Engine::SceneObject* object = editor.runtime.Find(name);
        EXPECT_NE(object, nullptr) << name;
        auto* rect = object ? object->GetComponent<Engine::RectTransform>() : nullptr;
        return rect ? rect->GetScreenRect() : Engine::Rect();
    }

    // Points on a circle around the widget's centre, at `radius` times its width.
    std::vector<glm::vec2> AroundWidget(const char* name, float radius) {
        Engine::Rect rect = ScreenRectOf(name);
        std::vector<glm::vec2> points;
        for (int k = 0; k < 12; ++k) {
            float angle = glm::radians(30.0f * float(k) + 15.0f);
            points.push_back(rect.center() + rect.width * radius * glm::vec2(std::cos(angle), std::sin(angle)));
        }
        return points;
    }
};

TEST_F(EditorScreenshot, CapeOuterFaceTilesShowInTheirColours) {
    Frame();
    ASSERT_EQ(frame.width, 1280);
    ASSERT_EQ(frame.height, 720);
    // The default cape is opaque but for two corners of its picture that belong to no face.
    ExpectWholeFaceShown("cape.front", 10 * 16);
}

TEST_F(EditorScreenshot, PencilStrokeShowsInTheNextFrame) {
    const Engine::Color paint(0.91f, 0.12f, 0.39f, 1.0f);  // E81F63, not in the default cape
    editor.Call("ColorController.SetColor", std::string("E81F63"));
    Frame();
    Engine::Color untouched = editor.TileColor("cape.front", 3, 7);

    struct Step {
        int i, j;
        std::vector<std::pair<int, int>> painted;  // shown in the paint colour from this frame on
    };
    const Step steps[] = {
        {1, 3, {{1, 3}}},
        {6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {6, 9, {{6, 4}, {6, 5}, {6, 6}, {6, 7}, {6, 8}, {6, 9}}},
    };
    std::vector<std::pair<int, int>> all;
    bool first = true;
    for (const Step& step : steps) {
        glm::vec2 at = editor.ScreenPoint("cape.front", step.i, step.j);
        if (first) {
            editor.input.Press(at);
            first = false;
        } else {
            editor.input.Move(at);
        }
        Frame();
        all.insert(all.end(), step.painted.begin(), step.painted.end());
        for (auto [i, j] : all) {
            ExpectColor(At(editor.ScreenPoint("cape.front", i, j)), paint,
                        "tile " + TileName(i, j) + " after the move to " + TileName(step.i, step.j));
        }
    }
    editor.input.Release();
    Frame();
    for (auto [i, j] : all) {
        ExpectColor(At(editor.ScreenPoint("cape.front", i, j)), paint, "tile " + TileName(i, j) + " after the release");
    }
    ExpectColor(At(editor.ScreenPoint("cape.front", 3, 7)), untouched, "a tile off the stroke");
}

TEST_F(EditorScreenshot, ElytraShowsInsteadOfTheCape) {
    // A colour found nowhere else marks where the cape's outer face is drawn.
    const Engine::Color marker(0.05f, 0.95f, 0.45f, 1.0f);
    editor.Part("cape.front").PainAllPixels(marker);
    Frame();
    EXPECT_GT(CountColor(marker), 160 * 25) << "the marked cape face is not drawn";

    editor.Call("Cape.NewSetup", 3);
    Frame();
    Frame();
    EXPECT_EQ(CountColor(marker), 0) << "the cape is still drawn";
    ExpectWholeFaceShown("elytra.back", 10 * 20);

    // The blank elytra is much the same all over; a colour per tile shows each one in its place.
    Main::View::BodyPart& wing = editor.Part("elytra.back");
    for (int i = 0; i < wing.width; ++i) {
        for (int j = 0; j < wing.height; ++j) {
            wing.SetPixelColor(i, j, Engine::Color(0.1f + 0.08f * float(i), 0.1f + 0.04f * float(j), 0.5f, 1.0f));
        }
    }
    Frame();
    ExpectWholeFaceShown("elytra.back", 10 * 20);
}

TEST_F(EditorScreenshot, HeaderTextDrawsInk) {
    Engine::Text* header = editor.parts().masterCanvas->HeaderText;
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text, "cape 22x17");
    // Ink: what differs from the same frame without the text.
    Frame();
    Engine::DecodedImage withText = frame;
    header->text = "";
    Frame();
    Engine::Rect rect = ScreenRectOf("HeaderText");
    ASSERT_GT(rect.width, 0.0f);
    EXPECT_GT(InkIn(rect, withText), 300) << "the header draws too little";
}

TEST_F(EditorScreenshot, SelectionRingMarksTheChosenTool) {
    // Halfway through the ring's band, outside the button's disc.
    constexpr float kRingRadius = 0.535f;
    struct Case {
        const char* click;  // nothing: as the editor starts
        const char* ringed;
        const char* plain;
    };
    const Case cases[] = {
        {nullptr, "buttonPencil", "buttonBucket"},
        {"MasterCanvas.ClickButtonBucket", "buttonBucket", "buttonPencil"},
    };
    for (const Case& c : cases) {
        if (c.click) editor.Call(c.click);
        Frame();
        for (glm::vec2 p : AroundWidget(c.ringed, kRingRadius)) ExpectColor(At(p), kAccentRing, c.ringed, 4);
        for (glm::vec2 p : AroundWidget(c.plain, kRingRadius)) {
            EXPECT_GT(Distance(At(p), ToRgb(kAccentRing)), 60) << c.plain << " has a ring";
        }
    }
}

TEST_F(EditorScreenshot, AnErrorDialogShowsItsTextOverAShadedModel) {
    Frame();
    glm::vec2 tile = editor.ScreenPoint("cape.front", 5, 14);  // above the dialog's card
    Rgb before = At(tile);
    editor.Call("Cape.SaveMCPE");  // there is no game folder
    Main::View::ErrorCanvas& dialog = *editor.parts().view->errorCanvas;
    ASSERT_TRUE(dialog.gameObject().activeSelf());
    Frame();
    Engine::DecodedImage withText = frame;
    Rgb shaded = At(tile);
    EXPECT_LT(shaded.r + shaded.g + shaded.b, (before.r + before.g + before.b) * 3 / 4) << "the model is not shaded";

    // Ink of the message: what differs from the same frame without it.
    dialog.info->text = "";
    Frame();
    Engine::Rect rect = dialog.info->gameObject().GetComponent<Engine::RectTransform>()->GetScreenRect();
    ASSERT_GT(rect.width, 0.0f);
    EXPECT_GT(InkIn(rect, withText), 300) << "the message draws too little";
}

}  // namespace

// A forced ad gate puts a full-screen test ad over the editor: the model darkened behind it, the
// card with its yellow "Test Ad" badge and a close button; a click on the close ends the gate
// with true.
TEST_F(EditorScreenshot, ATestAdCoversTheEditorUntilItsCloseButtonIsClicked) {
    RefusingPort probe;
    Scenes::AdOptions options;
    options.settings.probeUrl = probe.Url("/");
    options.random = [] { return 0.0; };
    KorvelSdk::KorvelAd& ads = Scenes::BuildAdLayer(editor.runtime, options);
    Frame();
    KorvelSdk::AdmobManager& admob = *KorvelSdk::AdmobManager::Instance(editor.runtime);
    admob.isTestAdmobAds = true;
    admob.SetUp();
    ads.Setup();
    auto& sandbox = editor.runtime.GetService<Engine::Sandbox::AdSandbox>();
    auto clickClose = [&] {
        Engine::Rect close = ScreenRectOf("SandboxAdClose");
        ASSERT_GT(close.width, 0.0f);
        editor.Press(close.center());
        editor.Release();
        editor.Step(2);
    };
    // The first app-open ad shows by itself; it goes away with its close button.
    for (int frames = 0; frames < 120 && !sandbox.shownAd(); ++frames) Frame();
    ASSERT_TRUE(sandbox.shownAd());
    clickClose();
    ASSERT_FALSE(sandbox.shownAd());
    for (int frames = 0; frames < 120 && !(admob.interstitial && admob.interstitial->CanShowAd()); ++frames) Frame();

    Frame();
    const glm::vec2 legs{640.0f, 140.0f};  // the character's legs, below the card
    Rgb before = At(legs);
    ASSERT_GT(before.r + before.g + before.b, 60) << "nothing bright enough to see covered";
    std::vector<bool> results;
    ads.ShowForceInterstitial([&](bool shown) { results.push_back(shown); });
    editor.Step(2);
    ASSERT_TRUE(sandbox.shownAd());
    Frame();
    Rgb shaded = At(legs);
    EXPECT_LT(shaded.r + shaded.g + shaded.b, (before.r + before.g + before.b) / 3) << "the model is not covered";
    ExpectColor(At({640.0f, 300.0f}), Engine::Color(0.97f, 0.97f, 0.98f, 1.0f), "the card", 6);
    EXPECT_GT(CountColor(Engine::Color(1.0f, 0.76f, 0.16f, 1.0f), 10), 1000) << "no Test Ad badge";
    EXPECT_TRUE(results.empty());

    clickClose();
    EXPECT_EQ(results, std::vector<bool>{true});
    Frame();
    EXPECT_LE(Distance(At(legs), before), 6) << "the model is not uncovered";
}
