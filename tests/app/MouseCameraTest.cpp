// The mouse's ways with the orbit camera on the real editor scene: wheel zoom towards the
// pointer, right-drag turns, pans, the reset and the view presets.

#include <string>

#include <glm/geometric.hpp>

#include "EditorFixture.h"
#include "core/CameraController.h"
#include "core/Character.h"
#include "core/MouseCameraController.h"
#include "core/RootView.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "core/PencilController.h"
#include "scenes/EditorParts.h"

namespace {

using Main::Controller::CameraController;
using Main::Controller::MouseCameraController;

// One second at 60 frames a second. Checks of a final distance come after this many frames,
// because the wheel sets a goal that the camera approaches step by step.
constexpr int kSettle = 60;  // frames for the eased zoom to arrive

CameraController& Orbit(EditorFixture& editor) { return *editor.parts().camera; }
MouseCameraController& Mouse(EditorFixture& editor) { return *editor.parts().mouseCamera; }
Engine::Transform& CameraTransform(EditorFixture& editor) { return *editor.parts().view->camera; }

// Drops the depth and keeps the pixel position, in the same coordinates that the pointer helpers
// take.
glm::vec2 OnScreen(EditorFixture& editor, glm::vec3 world) {
    glm::vec3 screen = Engine::Camera::Main(editor.runtime)->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

glm::vec3 TileCentre(EditorFixture& editor, const std::string& part, int i, int j) {
    auto centre = editor.Part(part).TileWorldCenter(i, j);
    // Not fatal, since the function has to return a point; a missing tile marks the test as failed
    // and the origin is used so that it can run on.
    EXPECT_TRUE(centre.has_value());
    return centre.value_or(glm::vec3(0.0f));
}

// Distance from the camera to a tile, to tell which side of the model it looks at.
float CameraTo(EditorFixture& editor, const std::string& part) {
    // Measures to tile (0, 0) of the part, a corner and not the middle. That is enough to compare
    // two opposite sides, but it is not the distance to the side itself.
    return glm::length(CameraTransform(editor).position() - TileCentre(editor, part, 0, 0));
}

void Scroll(EditorFixture& editor, glm::vec2 at, float notches) {
    // The pointer moves first, because the zoom aims at the point under it and a button under it
    // blocks the zoom.
    editor.MoveTo(at);
    editor.input.Scroll({0.0f, notches});
    editor.Step();
}

// Press, move and release get a frame each, so the whole way arrives as a single movement. Shift
// is down before the press and up after the release, which keeps it held for the entire drag.
// Button 1 is the right one and 2 the middle one.
void ButtonDrag(EditorFixture& editor, int button, glm::vec2 from, glm::vec2 to, bool shift = false) {
    if (shift) editor.input.KeyDown(Engine::KeyCode::LeftShift);
    editor.input.Press(from, button);
    editor.Step();
    editor.input.Move(to);
    editor.Step();
    editor.input.Release(button);
    editor.Step();
    if (shift) editor.input.KeyUp(Engine::KeyCode::LeftShift);
    editor.Step();
}

}  // namespace

TEST(MouseCamera, TheWheelZoomsTowardsThePointUnderThePointer) {
    EditorFixture editor;
    editor.Build();
    editor.Call("MasterCanvas.ClickButtonRotate");
    const size_t records = editor.undo().leftStack.size();
    // A tile well off the screen's centre: zooming on it keeps it under the pointer.
    glm::vec3 tile = TileCentre(editor, "cape.front", 1, 2);
    // Taken before the wheel turns; the test later asks where the same tile in the world has ended
    // up on the screen.
    glm::vec2 at = OnScreen(editor, tile);
    Scroll(editor, at, 2.0f);
    float afterOneFrame = Orbit(editor).distance;
    EXPECT_LT(afterOneFrame, 10.0f);
    // Each notch multiplies the distance by 0.85, so two notches lead from 10 to 7.225. After a
    // single frame the camera must be somewhere between the two.
    EXPECT_GT(afterOneFrame, 10.0f * 0.85f * 0.85f);  // eased, not jumped
    editor.Step(kSettle);
    EXPECT_NEAR(Orbit(editor).distance, 10.0f * 0.85f * 0.85f, 1e-3f);
    glm::vec2 now = OnScreen(editor, tile);
    // Half a pixel of room, as the tile's position passes through the eased zoom and the
    // projection.
    EXPECT_NEAR(now.x, at.x, 0.5f);
    EXPECT_NEAR(now.y, at.y, 0.5f);
    // The camera went towards the tile, not just along its own axis.
    EXPECT_GT(glm::length(Orbit(editor).panOffset), 0.01f);
    // Nothing was painted or recorded by the wheel.
    EXPECT_EQ(editor.undo().leftStack.size(), records);
}

TEST(MouseCamera, TheWheelStaysWithinTheDeclaredDistances) {
    // The limits are read from a default controller and not written out, so the test follows them
    // when they change. Forty notches inwards would otherwise bring 10 down to about 0.015.
    const struct {
        float notches;
        float distance;
    } cases[] = {{40.0f, CameraController().distanceMin}, {-40.0f, CameraController().distanceMax}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notches);
        EditorFixture editor;
        editor.Build();
        Scroll(editor, {1260.0f, 20.0f}, c.notches);
        // Twice the usual settling time, because the limits lie further away than a zoom of two or
        // three notches.
        editor.Step(kSettle * 2);
        EXPECT_NEAR(Orbit(editor).distance, c.distance, 1e-3f);
    }
}

TEST(MouseCamera, TheWheelOverAButtonDoesNotZoom) {
    EditorFixture editor;
    editor.Build();
    Engine::Rect button = editor.runtime.Find("buttonUndo")->GetComponent<Engine::RectTransform>()->GetScreenRect();
    Scroll(editor, button.center(), 3.0f);
    editor.Step(kSettle);
    // Exact, even after the settling time: the wheel must not have set a goal at all, as a tiny
    // eased change would already show here.
    EXPECT_EQ(Orbit(editor).distance, 10.0f);
}

TEST(MouseCamera, ARightDragOnATileTurnsWithoutPainting) {
    // Tried with a drawing tool and without one, since the right button must turn the camera in
    // both.
    for (bool turnMode : {false, true}) {
        SCOPED_TRACE(turnMode ? "turn mode" : "pencil");
        EditorFixture editor;
        editor.Build();
        if (turnMode) editor.Call("MasterCanvas.ClickButtonRotate");
        // A strong colour, so that a tile painted by mistake would differ from the one remembered
        // on the next line.
        editor.Call("ColorController.SetColor", std::string("FF0000"));
        Engine::Color before = editor.TileColor("cape.front", 5, 8);
        float yaw = Orbit(editor).x;
        const size_t records = editor.undo().leftStack.size();
        glm::vec2 at = editor.ScreenPoint("cape.front", 5, 8);
        ButtonDrag(editor, 1, at, at + glm::vec2(20.0f, 0.0f));
        // 2.0 on the axis, the scene's speed 20 at distance 10: 8 degrees.
        EXPECT_NEAR(Orbit(editor).x - yaw, 8.0f, 1e-3f);
        EXPECT_TRUE(editor.TileColor("cape.front", 5, 8) == before);
        EXPECT_EQ(editor.undo().leftStack.size(), records);
        // The drag state has to be cleared by the release, or later pointer moves would go on
        // turning the camera.
        EXPECT_EQ(Mouse(editor).drag, MouseCameraController::Drag::None);
    }
}

TEST(MouseCamera, MiddleDragAndShiftRightDragPan) {
    const struct {
        const char* name;
        int button;
        bool shift;
    } cases[] = {{"middle", 2, false}, {"shift+right", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture editor;
        editor.Build();
        Engine::Color before = editor.TileColor("cape.front", 5, 8);
        float yaw = Orbit(editor).x;
        glm::vec3 tile = TileCentre(editor, "cape.front", 5, 8);
        glm::vec2 at = OnScreen(editor, tile);
        ButtonDrag(editor, c.button, at, at + glm::vec2(40.0f, -25.0f), c.shift);
        // Exact, because a pan must leave the angle untouched; with Shift the right button no
        // longer turns.
        EXPECT_EQ(Orbit(editor).x, yaw);
        // The model follows the pointer (exactly at the orbit centre's depth, nearly elsewhere).
        glm::vec2 moved = OnScreen(editor, tile) - at;
        // Four pixels of room, since this tile does not lie at the depth of the orbit centre and
        // so moves by slightly more or less than the pointer.
        EXPECT_NEAR(moved.x, 40.0f, 4.0f);
        EXPECT_NEAR(moved.y, -25.0f, 4.0f);
        EXPECT_TRUE(editor.TileColor("cape.front", 5, 8) == before);
    }
}

TEST(MouseCamera, HomeResetsTheViewAfterTurnPanAndZoom) {
    EditorFixture editor;
    editor.Build();
    glm::vec3 start = CameraTransform(editor).position();
    ButtonDrag(editor, 1, {1260.0f, 20.0f}, {1200.0f, 60.0f});
    ButtonDrag(editor, 2, {1260.0f, 20.0f}, {1230.0f, 40.0f});
    Scroll(editor, {900.0f, 300.0f}, 3.0f);
    // Lets the zoom arrive before Home is pressed, so the reset starts from a view at rest.
    editor.Step(kSettle);
    // Proves that the view really left its start; without this a reset that did nothing could
    // pass.
    ASSERT_GT(glm::length(CameraTransform(editor).position() - start), 0.1f);
    editor.input.KeyDown(Engine::KeyCode::Home);
    editor.Step();
    editor.input.KeyUp(Engine::KeyCode::Home);
    editor.Step();
    // The scene's starting view: yaw 160, pitch 12 and distance 10. Change these numbers together
    // with the scene.
    EXPECT_NEAR(Orbit(editor).x, 160.0f, 1e-3f);
    EXPECT_NEAR(Orbit(editor).y, 12.0f, 1e-3f);
    // Only two frames have passed, so an exact 10 means that the reset sets the distance at once
    // instead of easing towards it.
    EXPECT_EQ(Orbit(editor).distance, 10.0f);
    EXPECT_EQ(Orbit(editor).panOffset, glm::vec3(0.0f));
    EXPECT_LT(glm::length(CameraTransform(editor).position() - start), 1e-3f);
}

TEST(MouseCamera, EachPresetKeyLooksAtItsSide) {
    const struct {
        Engine::KeyCode key;
        const char* nearer;
        const char* farther;
    } cases[] = {{Engine::KeyCode::Alpha1, "head.front", "head.back"},
                 {Engine::KeyCode::Alpha2, "head.back", "head.front"},
                 {Engine::KeyCode::Alpha3, "head.right", "head.left"},
                 {Engine::KeyCode::Alpha4, "head.left", "head.right"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nearer);
        EditorFixture editor;
        editor.Build();
        // Pans away first, so the zero offset below shows that the preset clears the pan and not
        // that there was none.
        ButtonDrag(editor, 2, {1260.0f, 20.0f}, {1230.0f, 40.0f});
        editor.input.KeyDown(c.key);
        editor.Step();
        editor.input.KeyUp(c.key);
        editor.Step();
        EXPECT_EQ(Orbit(editor).y, 0.0f);
        EXPECT_EQ(Orbit(editor).panOffset, glm::vec3(0.0f));
        // The named side must be nearer than the opposite one by a clear 0.2 units, which rules
        // out a view from the side, where both would be about equally far.
        EXPECT_LT(CameraTo(editor, c.nearer) + 0.2f, CameraTo(editor, c.farther));
        // No existing shortcut moved: the tool is still the pencil.
        EXPECT_TRUE(editor.parts().pencil->gameObject().activeSelf());
    }
}
