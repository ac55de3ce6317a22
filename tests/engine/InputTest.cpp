/*
 * Drives the runtime's input service through scripted events and checks what game code would read
 * back frame by frame. A test queues presses, moves, keys or text through the scripted source,
 * calls Frame to step the runtime, and only then queries the service. That order matters, because
 * down and up edges, movement and typed text belong to a single frame, while held state carries
 * over until a release or cancel. The last two tests need no frames: they check key name parsing
 * and the flip between top-left and bottom-left coordinates.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace Engine {
namespace {

// Members initialise in declaration order, so runtime has to come first: input refers to a service
// it owns, and source is built on that reference.
struct InputFixture : ::testing::Test {
    Runtime runtime;
    Input& input = runtime.GetService<Input>();
    ScriptedInput source{input};

    void Frame() { runtime.Step(1.0f / 60); }
};

struct ButtonFrame {
    bool down, held, up;
};

TEST_F(InputFixture, ButtonReportsDownHeldUpOnTheirFrames) {
    std::vector<ButtonFrame> seen;
    auto record = [&] {
        seen.push_back({input.GetMouseButtonDown(0), input.GetMouseButton(0), input.GetMouseButtonUp(0)});
    };
    source.Press({100, 50});
    Frame();
    record();
    Frame();
    record();
    source.Release();
    Frame();
    record();
    Frame();
    record();

    // Held is already true on the press frame and already false on the release frame, so the up
    // edge never overlaps it here.
    const ButtonFrame expected[] = {
        {true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}};
    // Stops the test on a length mismatch, since the loop below indexes expected by the size of
    // seen.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].down, expected[i].down) << "frame " << i;
        EXPECT_EQ(seen[i].held, expected[i].held) << "frame " << i;
        EXPECT_EQ(seen[i].up, expected[i].up) << "frame " << i;
    }
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 50));
}

// A click that begins and ends between two frames must not be lost: both edges show in the same
// frame, although the button's final state is up.
TEST_F(InputFixture, PressAndReleaseInOneFrameReportBothAndLeaveNothingHeld) {
    source.Press({10, 10});
    source.Release();
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonDown(1));
}

TEST_F(InputFixture, TouchPhasesFollowThePrimaryButton) {
    struct Step {
        enum { Press, Hold, Move, Release, Cancel } action;
        int count;
        // Compared only when count is nonzero; in the rows with no touch it is just a filler.
        TouchPhase phase;
    };
    // An ended or cancelled touch still counts as 1 for the frame that reports it, and is gone on
    // the next Hold.
    const Step steps[] = {
        {Step::Press, 1, TouchPhase::Began},   {Step::Hold, 1, TouchPhase::Stationary},
        {Step::Move, 1, TouchPhase::Moved},    {Step::Hold, 1, TouchPhase::Stationary},
        {Step::Release, 1, TouchPhase::Ended}, {Step::Hold, 0, TouchPhase::Began},
        {Step::Press, 1, TouchPhase::Began},   {Step::Cancel, 1, TouchPhase::Canceled},
        {Step::Hold, 0, TouchPhase::Began},
    };
    glm::vec2 at{200, 200};
    for (size_t i = 0; i < std::size(steps); ++i) {
        switch (steps[i].action) {
            case Step::Press:
                source.Press(at);
                break;
            case Step::Hold:
                break;
            case Step::Move:
                // The position accumulates, so this move goes from (200, 200) to (205, 200) and a
                // later press starts there.
                source.Move(at += glm::vec2(5, 0));
                break;
            case Step::Release:
                source.Release();
                break;
            case Step::Cancel:
                source.Cancel();
                break;
        }
        Frame();
        // Fatal on mismatch, so GetTouch(0) is not reached without the touch the row expects.
        ASSERT_EQ(input.touchCount(), steps[i].count) << "step " << i;
        if (steps[i].count) {
            EXPECT_EQ(input.GetTouch(0).phase, steps[i].phase) << "step " << i;
        }
    }
    EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(InputFixture, MouseAxesAreTheFrameMovementTimesATenth) {
    source.Press({100, 100});
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);  // a press reports no movement
    source.Move({110, 95});
    Frame();
    // From (100, 100) to (110, 95) is a delta of (10, -5), which scales to 1.0 and -0.5; the touch
    // delta stays unscaled.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -0.5f);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(10, -5));
    // With no new move the axis must fall back to zero rather than repeat the last delta.
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputFixture, KeysAndTextLastOneFrame) {
    source.KeyDown(KeyCode::Escape);
    source.KeyDown(KeyCode::Escape);  // auto-repeat is not a second press
    source.Type("ab");
    source.Type("c");
    Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.GetKey(KeyCode::Escape));
    EXPECT_TRUE(input.anyKeyDown());
    // Text from separate Type calls in one frame is joined in order.
    EXPECT_EQ(input.inputString(), "abc");
    Frame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.GetKey(KeyCode::Escape));
    EXPECT_EQ(input.inputString(), "");
    source.KeyUp(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(input.GetKey(KeyCode::Escape));
    EXPECT_FALSE(input.GetKey(KeyCode::None));
}

TEST(KeyNames, ParseNamesLettersDigitsAndAliases) {
    const std::pair<const char*, std::optional<KeyCode>> cases[] = {
        {"Escape", KeyCode::Escape}, {"escape", KeyCode::Escape}, {"Back", KeyCode::Escape},
        {"t", KeyCode::T},           {"T", KeyCode::T},           {"7", KeyCode::Alpha7},
        {"Enter", KeyCode::Return},  {"F12", KeyCode::F12},       {"LeftShift", KeyCode::LeftShift},
        {"", std::nullopt},          {"None", std::nullopt},      {"Hyper", std::nullopt},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(KeyFromName(name), key) << name;
    // Round trip: each value from 1 up to Count needs a name that parses back to that same key, so
    // an alias such as "Back" cannot stand in for another key's name.
    for (int k = 1; k < int(KeyCode::Count); ++k) {
        EXPECT_EQ(KeyFromName(KeyName(KeyCode(k))), KeyCode(k)) << KeyName(KeyCode(k));
    }
}

TEST_F(InputFixture, TopLeftCoordinatesFlipAgainstTheScreenHeight) {
    runtime.screen().height = 720;
    // Only y flips: 720 - 20 = 700, and applying the flip again gives 20.
    EXPECT_EQ(input.FromTopLeft({30, 20}), glm::vec2(30, 700));
    EXPECT_EQ(input.ToTopLeft(input.FromTopLeft({30, 20})), glm::vec2(30, 20));
}

}  // namespace
}  // namespace Engine
