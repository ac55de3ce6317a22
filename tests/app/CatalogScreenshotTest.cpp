// The skin catalogue in a real window (drawn offscreen): each loaded slot shows its skin's front
// view (the head where the head belongs, the slot's own background where the view is clear), and
// a failed slot shows its red mark and no picture.

#include <string>

#include "EditorWindow.h"
#include "SkinScreensFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using Main::View::CatalogCanvas;

// Checks the skin catalogue by sampling pixels of drawn frames. The fixture opens an editor
// window, or skips the test when that fails. The test swaps the catalogue's fetch before showing
// it, so the eight requests are held and can be completed or failed by hand. After two more frames
// it compares colours at fractions of each slot's screen rectangle.
class CatalogScreenshot : public ::testing::Test, protected EditorWindow {
protected:
    void SetUp() override {
        if (auto opened = Open(); !opened) GTEST_SKIP() << opened.error().message;
    }
    CatalogCanvas& catalogue() { return *editor.parts().newCharacter->catalogCanvas; }
    static Engine::Rect ScreenRect(const Engine::SceneObject& object) {
        return object.GetComponent<Engine::RectTransform>()->GetScreenRect();
    }
    // Flooring and adding a half lands on a pixel's centre: x 100.3, width 50 and fx 0.5 give
    // 125.3, then 125.5.
    glm::vec2 Point(const Engine::Rect& r, float fx, float fy) {
        return glm::floor(glm::vec2(r.x + r.width * fx, r.y + r.height * fy)) + 0.5f;
    }

    HeldDownloads held;
};

// Red climbs and green falls with n, so a picture in the wrong slot shows up: slot 0 is (0.1, 0.9,
// 0.35), slot 6 is (0.82, 0.3, 0.35).
Engine::Color SlotColor(int n) { return Engine::Color(0.1f + 0.12f * float(n), 0.9f - 0.1f * float(n), 0.35f, 1.0f); }

TEST_F(CatalogScreenshot, LoadedSlotsShowTheirFrontViewsAndAFailedOneItsMark) {
    catalogue().fetch = held.Fetch();
    editor.Call("CatalogCanvas.Show");
    ASSERT_EQ(held.requests.size(), 8u);
    for (int n = 0; n < 7; ++n) {
        // Slot 3 is in the old format.
        held.requests[size_t(n)].operation.Complete(PlainSkin(SlotColor(n), n == 3 ? 32 : 64));
    }
    held.requests[7].operation.Complete(Engine::MakeError("HTTP 404"));
    Frame();
    Frame();

    for (int n = 0; n < 7; ++n) {
        SCOPED_TRACE("slot " + std::to_string(n));
        const Engine::SceneObject& skin = catalogue().images[size_t(n)]->gameObject();
        ASSERT_TRUE(skin.ActiveInHierarchy());
        Engine::Rect view = ScreenRect(skin);
        Engine::Rect slot = ScreenRect(skin.transform().parent()->gameObject());
        // Read from the slot, not the view. The last check keeps it far from the skin's colour,
        // otherwise the "clear" check could pass on a painted pixel.
        const Rgb background = At(Point(slot, 0.05f, 0.97f));
        // Heights grow upwards: 0.875 is the middle of the top quarter.
        EXPECT_LT(Distance(At(Point(view, 0.5f, 0.875f)), ToRgb(SlotColor(n))), 12) << "the head";
        EXPECT_LT(Distance(At(Point(view, 0.5f, 0.55f)), ToRgb(SlotColor(n))), 12) << "the body";
        EXPECT_LT(Distance(At(Point(view, 0.08f, 0.9f)), background), 12) << "clear beside the head";
        EXPECT_GT(Distance(background, ToRgb(SlotColor(n))), 60);
    }

    const Engine::SceneObject& failed = *catalogue().failedMarks[7];
    ASSERT_TRUE(failed.ActiveInHierarchy());
    EXPECT_FALSE(catalogue().images[7]->gameObject().ActiveInHierarchy());
    Engine::Rect mark = ScreenRect(failed);
    int red = 0;
    // Counts reddish samples over a grid, so the test does not hang on the mark's exact outline.
    for (float fy = 0.3f; fy < 0.7f; fy += 0.01f) {
        for (float fx = 0.2f; fx < 0.8f; fx += 0.02f) {
            Rgb p = At(Point(mark, fx, fy));
            if (p.r > 180 && p.g < 130 && p.b < 120) ++red;
        }
    }
    EXPECT_GT(red, 10) << "the red warning mark shows";
}

}  // namespace
