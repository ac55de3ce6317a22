// The animated preview drawn in a window: each of the three models wears the painted cape on its
// back, its skin in its place, and moves from frame to frame.

#include <gtest/gtest.h>

#include "EditorWindow.h"
#include "engine/core/Animator.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MeshRenderer.h"
#include "storage/CharacterMainStorage.h"
#include "storage/PreviewWear.h"

namespace {

class PreviewScreenshot : public ::testing::Test, protected EditorWindow {
protected:
    void SetUp() override {
        if (auto opened = Open(); !opened) GTEST_SKIP() << opened.error().message;
    }
    Main::View::CharacterMainStorage& preview() {
        return *editor.runtime.FindObjectOfType<Main::View::CharacterMainStorage>(true);
    }
    int CountColor(Engine::Color color, int tolerance = 6) const {
        Rgb want = ToRgb(color);
        int count = 0;
        for (size_t n = 0; n + 3 < frame.rgba.size(); n += 4)
            count += Distance({frame.rgba[n], frame.rgba[n + 1], frame.rgba[n + 2]}, want) <= tolerance;
        return count;
    }
    // Where the centre of a piece's boxes shows on screen now.
    glm::vec2 ScreenOf(Engine::SceneObject& piece) {
        auto* renderer = piece.GetComponent<Engine::MeshRenderer>();
        glm::vec3 world = piece.transform().TransformPoint(renderer->mesh->bounds().center());
        glm::vec3 screen = Engine::Camera::Main(editor.runtime)->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
};

TEST_F(PreviewScreenshot, EachModelWearsThePaintedCapeOnItsBack) {
    const Engine::Color marker(0.05f, 0.95f, 0.45f, 1.0f);
    editor.Part("cape.front").PainAllPixels(marker);
    editor.Call("MasterCanvas.ClickButtonBody");
    editor.Call("PreviewStage.SetAnimation", std::string("idle"));
    struct Case {
        int index;
        const char* variant;
        Rgb hair;  // the back of the head, as the skin's picture holds it
    } cases[] = {{0, "player64x64", {35, 24, 16}}, {1, "playerSlim", {151, 95, 39}}, {2, "player64x32", {16, 16, 16}}};
    for (auto [index, variant, hair] : cases) {
        SCOPED_TRACE(variant);
        editor.Call("CharacterMain.SetSkinOnclick", index);
        for (int n = 0; n < 4; ++n) Frame();
        ASSERT_EQ(preview().variantName(), variant);
        auto& cape = *editor.runtime.FindObjectOfType<Main::View::CapeMain2217>(true);
        ASSERT_TRUE(cape.piecesShown());
        // The cape faces the camera behind the character, large and whole.
        EXPECT_GT(CountColor(marker), 120 * 120);
        EXPECT_LE(Distance(At(ScreenOf(*cape.cape.front())), ToRgb(marker)), 6) << "the cape's middle";
        // The head shows above it in the skin's hair, in its place.
        Engine::SceneObject* shown = index == 0   ? preview().player64x64
                                     : index == 1 ? preview().playerSlim
                                                  : preview().player64x32;
        Engine::SceneObject& head = shown->transform().GetChild(0)->gameObject();
        Rgb seen = At(ScreenOf(head) + glm::vec2(0.0f, 20.0f));
        EXPECT_LE(Distance(seen, hair), 40) << seen.r << "," << seen.g << "," << seen.b;
    }
}

}  // namespace
