// The orbit camera on the real editor scene, turned by pointer drags and moved by the zoom.

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "EditorFixture.h"
#include "core/CameraController.h"
#include "core/RootView.h"
#include "engine/core/Transform.h"
#include "screens/MasterCanvas.h"
#include "core/Character.h"
#include "support/GlmExpect.h"

namespace {

using Main::Controller::CameraController;

// Screen corners away from the widgets, where only the backdrop is.
constexpr glm::vec2 kBottomRight{1260.0f, 20.0f};
// Screen y grows upwards. The downward drag starts here and the upward one at the bottom corner,
// which leaves each of them room for its steps of 100 pixels.
constexpr glm::vec2 kTopRight{1260.0f, 700.0f};

CameraController& Orbit(EditorFixture& editor) { return *editor.parts().camera; }
Engine::Transform& CameraTransform(EditorFixture& editor) { return *editor.parts().view->camera; }
glm::vec3 Centre(EditorFixture& editor) { return editor.parts().character->transform().position(); }

// For positive distances only. A length is never negative, and at distance 0 the offset has no
// direction to normalise, so the zoom test compares positions itself in those cases.
void ExpectOrbiting(EditorFixture& editor, float distance) {
    glm::vec3 offset = CameraTransform(editor).position() - Centre(editor);
    EXPECT_NEAR(glm::length(offset), distance, 1e-3f);
    ExpectNear(CameraTransform(editor).forward(), -glm::normalize(offset));
}

// The key is the part's name followed by column and row, so part names must differ or tiles would
// overwrite one another.
std::map<std::string, Engine::Color> AllTiles(EditorFixture& editor) {
    std::map<std::string, Engine::Color> tiles;
    for (auto* part : editor.runtime.FindObjectsOfType<Main::View::BodyPart>(true)) {
        for (int i = 0; i < part->width; ++i) {
            for (int j = 0; j < part->height; ++j) {
                tiles[part->name + std::to_string(i) + "," + std::to_string(j)] = part->GetPixelColor(i, j);
            }
        }
    }
    return tiles;
}

// The sizes are compared first. With equal sizes but different keys, at() throws instead of
// returning false. Colours must match exactly.
bool SameTiles(const std::map<std::string, Engine::Color>& a, const std::map<std::string, Engine::Color>& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [key, color] : a) {
        if (!(b.at(key) == color)) return false;
    }
    return true;
}

}  // namespace

TEST(OrbitCamera, StartsBehindTheCharacterLookingAtIt) {
    EditorFixture editor;
    editor.Build();
    // x is the yaw and y the pitch, both in degrees; the drag tests count from these starting
    // values.
    EXPECT_NEAR(Orbit(editor).x, 160.0f, 1e-3f);
    EXPECT_NEAR(Orbit(editor).y, 12.0f, 1e-3f);
    EXPECT_EQ(Orbit(editor).distance, 10.0f);
    ExpectOrbiting(editor, 10.0f);
}

TEST(OrbitCamera, AHorizontalDragTurnsTheYawByDistance) {
    // The controller's own speed, and the slower one the scene gives a mouse: 4 degrees per 10
    // pixels at the starting distance, like the pitch.
    const float defaultSpeed = CameraController().xSpeed;
    // The turn is pixels times distance times a speed factor. With the defaults 10 pixels at
    // distance 10 give 16 degrees. One zoom-out makes the distance 11 and the turn 17.6, and two
    // make it 12, so 5 pixels give 9.6. The scene's speed is a quarter of that: 4 and 4.4 degrees.
    const struct {
        bool controllerDefaults;
        int zoomOuts;
        float pixels;
        float degrees;
    } cases[] = {{true, 0, 10.0f, 16.0f}, {true, 1, 10.0f, 17.6f}, {true, 0, -25.0f, -40.0f}, {true, 2, 5.0f, 9.6f},
                 {false, 0, 10.0f, 4.0f}, {false, 1, 10.0f, 4.4f}, {false, 0, -25.0f, -10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.controllerDefaults ? "defaults, " : "scene, ") + std::to_string(c.zoomOuts) +
                     " zoom-outs, " + std::to_string(c.pixels) + " px");
        EditorFixture editor;
        editor.Build();
        // Set after Build, which gives the controller the scene's slower speed.
        if (c.controllerDefaults) Orbit(editor).xSpeed = defaultSpeed;
        for (int n = 0; n < c.zoomOuts; ++n) editor.Call("MasterCanvas.ClickButtonZoomOut");
        float yaw = Orbit(editor).x;
        float pitch = Orbit(editor).y;
        editor.Press(kBottomRight);
        EXPECT_TRUE(Orbit(editor).isAbleToRotate);
        EXPECT_FLOAT_EQ(Orbit(editor).x, yaw);  // the press itself does not move
        editor.MoveTo(kBottomRight + glm::vec2(c.pixels, 0.0f));
        EXPECT_NEAR(Orbit(editor).x - yaw, c.degrees, 1e-3f);
        EXPECT_FLOAT_EQ(Orbit(editor).y, pitch);
        ExpectOrbiting(editor, Orbit(editor).distance);
        editor.Release();
        EXPECT_FALSE(Orbit(editor).isAbleToRotate);
    }
}

// The pitch starts at 12 and changes by 0.4 degrees per pixel. Upwards, 100 pixels give -28, then
// -68, and -108 is held at -90. Downwards they give 52, and 92 is held at 90.
TEST(OrbitCamera, AVerticalDragTurnsThePitchUpToTheLimits) {
    const struct {
        const char* name;
        glm::vec2 start;
        float step;
        std::vector<float> pitches;
    } drags[] = {
        {"up", kBottomRight, 100.0f, {-28.0f, -68.0f, -90.0f, -90.0f}},
        {"down", kTopRight, -100.0f, {52.0f, 90.0f, 90.0f}},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.name);
        // A new editor for each drag, so that both start from a pitch of 12.
        EditorFixture editor;
        editor.Build();
        editor.Press(drag.start);
        glm::vec2 at = drag.start;
        for (float pitch : drag.pitches) {
            at.y += drag.step;
            editor.MoveTo(at);
            EXPECT_NEAR(Orbit(editor).y, pitch, 1e-3f);
        }
        editor.Release();
    }
}

// A whole turn is added or taken off only beyond 360 either way, and then the limits apply. So 400
// becomes 40 and -400 becomes -40, but 340 is not read as -20 and ends at the upper limit of 90.
// Exactly 360 stays 360.
TEST(OrbitCamera, ClampAngle) {
    const struct {
        float angle, min, max, clamped;
    } cases[] = {
        {340.0f, -90.0f, 90.0f, 90.0f},   {-400.0f, -90.0f, 90.0f, -40.0f}, {400.0f, -90.0f, 90.0f, 40.0f},
        {45.0f, -90.0f, 90.0f, 45.0f},    {-100.0f, -90.0f, 90.0f, -90.0f}, {370.0f, 0.0f, 360.0f, 10.0f},
        {-370.0f, -360.0f, 0.0f, -10.0f}, {360.0f, 0.0f, 360.0f, 360.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(CameraController::ClampAngle(c.angle, c.min, c.max), c.clamped)
            << c.angle << " in " << c.min << ".." << c.max;
    }
}

TEST(OrbitCamera, TheZoomPassesThroughTheCentre) {
    EditorFixture editor;
    editor.Build();
    // Each call moves the camera by 1, so five through the button and five through the controller
    // bring the distance from 10 to 0.
    for (int n = 0; n < 5; ++n) editor.Call("MasterCanvas.ClickButtonZoomIn");
    for (int n = 0; n < 5; ++n) editor.Call("CameraController.ZoomIn");
    EXPECT_FLOAT_EQ(Orbit(editor).distance, 0.0f);
    ExpectNear(CameraTransform(editor).position(), Centre(editor));
    editor.Call("CameraController.ZoomIn");
    EXPECT_FLOAT_EQ(Orbit(editor).distance, -1.0f);
    // Beyond the centre, still facing the same way.
    glm::vec3 offset = CameraTransform(editor).position() - Centre(editor);
    // At distance -1 the camera stands one unit past the centre along its own view direction, so
    // the offset equals the forward vector. The character is now behind it.
    ExpectNear(offset, CameraTransform(editor).forward());
    editor.Call("CameraController.ZoomOut");
    editor.Call("MasterCanvas.ClickButtonZoomOut");
    EXPECT_FLOAT_EQ(Orbit(editor).distance, 1.0f);
    ExpectOrbiting(editor, 1.0f);
}

TEST(OrbitCamera, APressOnATileInTurnModeNeitherPaintsNorTurns) {
    EditorFixture editor;
    editor.Build();
    editor.Call("MasterCanvas.ClickButtonRotate");
    // Taken after the switch to turn mode, so only the press and the drag can make a difference.
    auto tiles = AllTiles(editor);
    float yaw = Orbit(editor).x;
    float pitch = Orbit(editor).y;
    glm::vec2 at = editor.ScreenPoint("cape.front", 5, 8);
    editor.Press(at);
    // The press lands on a tile and not on the backdrop, so no turn begins, and the moves that
    // follow have nothing to act on.
    EXPECT_FALSE(Orbit(editor).isAbleToRotate);
    editor.MoveTo(at + glm::vec2(30.0f, 20.0f));
    editor.MoveTo(at + glm::vec2(60.0f, 40.0f));
    editor.Release();
    EXPECT_EQ(Orbit(editor).x, yaw);
    EXPECT_EQ(Orbit(editor).y, pitch);
    EXPECT_TRUE(SameTiles(tiles, AllTiles(editor)));
}

TEST(OrbitCamera, NoTurnWhileTheEditorIsNotShowing) {
    EditorFixture editor;
    editor.Build();
    // The press below is on the backdrop, where it would otherwise start a turn, so this flag
    // alone holds it back.
    editor.parts().masterCanvas->isEditorShowing = false;
    float yaw = Orbit(editor).x;
    editor.Press(kBottomRight);
    EXPECT_FALSE(Orbit(editor).isAbleToRotate);
    editor.MoveTo(kBottomRight + glm::vec2(-30.0f, 30.0f));
    editor.Release();
    EXPECT_EQ(Orbit(editor).x, yaw);
}

TEST(OrbitCamera, OnATouchScreenEachTouchSkipsItsFirstMove) {
    EditorFixture editor;
    editor.Build();
    Orbit(editor).touchScreen = true;
    // The second round shows that the skip is renewed by each press and not used up by the first
    // touch.
    for (int touch = 0; touch < 2; ++touch) {
        SCOPED_TRACE("touch " + std::to_string(touch));
        float yaw = Orbit(editor).x;
        editor.Press(kBottomRight);
        editor.MoveTo(kBottomRight + glm::vec2(-10.0f, 0.0f));
        EXPECT_FLOAT_EQ(Orbit(editor).x, yaw);
        editor.MoveTo(kBottomRight + glm::vec2(-20.0f, 0.0f));
        // Of the 20 pixels moved only the last 10 count: 4 degrees at the scene's speed and
        // distance 10. Had the first move counted, it would be 8.
        EXPECT_NEAR(Orbit(editor).x, yaw - 4.0f, 1e-3f);
        editor.Release();
    }
}

TEST(OrbitCamera, UpdateCameraKeepsTheDistanceAndLooksAtTheCharacter) {
    const struct {
        float x, y, distance;
    } poses[] = {{0.0f, 0.0f, 10.0f}, {90.0f, 45.0f, 5.0f}, {200.0f, -80.0f, 12.5f}, {-30.0f, 89.0f, 0.5f}};
    EditorFixture editor;
    editor.Build();
    for (const auto& pose : poses) {
        SCOPED_TRACE(std::to_string(pose.x) + ", " + std::to_string(pose.y) + ", " + std::to_string(pose.distance));
        Orbit(editor).x = pose.x;
        Orbit(editor).y = pose.y;
        Orbit(editor).distance = pose.distance;
        // Writing the fields does not move the camera; this call works out its position and
        // direction from them. The distances in the list are all positive, as ExpectOrbiting
        // needs.
        Orbit(editor).UpdateCamera();
        ExpectOrbiting(editor, pose.distance);
    }
}
