// Recording a clip of the 3D view: in the offscreen GL window the clip lands in the test's own
// gallery, both files, the MP4 with every frame at its size; headless it cannot, and says so;
// a cancel leaves nothing behind.

#include <gtest/gtest.h>

#include <chrono>

#include <nlohmann/json.hpp>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>
#include <vector>

#include "EditorWindow.h"
#include "core/CameraController.h"
#include "core/CapeController.h"
#include "core/RootController.h"
#include "engine/core/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/FolderOpener.h"
#include "engine/services/VideoDecoder.h"
#include "engine/ui/Text.h"
#include "screens/ClipRecorder.h"
#include "screens/ErrorCanvas.h"
#include "screens/RatingController.h"

namespace {

using Engine::KeyCode;
using Main::View::ClipRecorder;

// Drives the clip recorder through keys and named calls, then checks the album folder, the
// recorder's state and the popups. Tests with a window step frames, with short sleeps between
// them, until the recorder goes inactive, and read the written files back. Headless tests cover
// the refusals, the pose callbacks and the clean-up at start. Recorder() dereferences whatever the
// runtime finds, so it may be used only while a scene with a recorder is loaded.
ClipRecorder& Recorder(EditorFixture& editor) { return *editor.runtime.FindObjectOfType<ClipRecorder>(); }

// Sorted because directory iteration has no fixed order. With the error code, a missing folder
// gives an empty list instead of throwing, which the "nothing left" checks rely on.
std::vector<std::string> AlbumFiles(EditorFixture& editor) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(editor.gallery.Path() / "Dorvane", error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The keys stay down for one whole step so that a frame sees them, and a second step follows the
// release so that the next chord counts as a new press.
void Chord(EditorFixture& editor, KeyCode key, bool ctrl) {
    if (ctrl) editor.input.KeyDown(KeyCode::LeftControl);
    editor.input.KeyDown(key);
    editor.Step();
    editor.input.KeyUp(key);
    if (ctrl) editor.input.KeyUp(KeyCode::LeftControl);
    editor.Step();
}

// Frames until the recording is over; the encoders work on threads of their own, so real time
// passes between frames. False when it never ends.
bool StepUntilRecorded(EditorFixture& editor) {
    // Gives up after 3000 steps. With 2 ms of sleep in each, that is at least six seconds of real
    // time.
    for (int n = 0; n < 3000 && Recorder(editor).active(); ++n) {
        editor.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return !Recorder(editor).active();
}

// Fixture for the tests that need drawn frames. It skips them when no window can be opened.
struct ClipWindow : ::testing::Test {
    EditorWindow window;
    std::vector<std::string> shownFolders;  // never the desktop's file manager in a test
    void SetUp() override {
        // Keeps the URL and reports success, so the popup's folder button can be checked by
        // comparing strings.
        window.editor.runtime.GetService<Engine::FolderOpener>().SetOpener([this](const std::string& url) {
            shownFolders.push_back(url);
            return Engine::Result<void>();
        });
        if (auto opened = window.Open(); !opened) GTEST_SKIP() << opened.error().message;
    }
    EditorFixture& editor() { return window.editor; }
};

TEST_F(ClipWindow, CtrlRRecordsBothFilesIntoTheGalleryAndRestoresTheView) {
    auto& orbit = *editor().parts().camera;
    // Kept to show that the recording puts the view back where it was.
    const float startX = orbit.x;
    Chord(editor(), KeyCode::R, true);
    ASSERT_TRUE(Recorder(editor()).active());
    nlohmann::json state;
    editor().runtime.FindObjectOfType<Scenes::EditorStateReport>(true)->AddToDump(state);
    EXPECT_EQ(state["tool"], "pencil") << "Ctrl+R is not R (turn)";
    EXPECT_EQ(state["recording"]["active"], true);
    EXPECT_FALSE(editor().parts().controller->AllowAction()) << "the tools wait while a clip is recorded";
    Chord(editor(), KeyCode::R, true);  // a second press while recording changes nothing
    // The second press is dropped silently, without an error popup.
    EXPECT_FALSE(editor().parts().errorCanvas->gameObject().activeSelf());
    ASSERT_TRUE(StepUntilRecorded(editor()));
    // Checked before the files, so a failed recording reports its own message and not just a
    // missing name.
    ASSERT_EQ(Recorder(editor()).lastError(), "");

    EXPECT_EQ(AlbumFiles(editor()), (std::vector<std::string>{"Preview.gif", "Preview.mp4"})) << "nothing else is left";
    EXPECT_FLOAT_EQ(orbit.x, startX);
    EXPECT_TRUE(editor().parts().controller->AllowAction());
    auto* popup = editor().parts().ratingController->succesfullPooup;
    ASSERT_TRUE(popup->activeSelf());
    editor().Call("SuccessPopUp.ShowInFolder");
    ASSERT_EQ(shownFolders.size(), 1u);
    // The button opens the album folder, not one of the clips in it.
    EXPECT_EQ(shownFolders[0], Engine::FolderOpener::FileUrl(editor().gallery.Path() / "Dorvane"));

    Engine::VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(editor().gallery.Path() / "Dorvane" / "Preview.mp4", Engine::VideoLimits{}));
    EXPECT_EQ(decoder.info().width, ClipRecorder::kSize);
    EXPECT_EQ(decoder.info().height, ClipRecorder::kSize);
    Engine::VideoFrame frame;
    int frames = 0;
    while (true) {
        // The result has two layers: an error fails the test, and a good result holding false
        // marks the end of the stream. The count therefore covers decoded frames only.
        auto next = decoder.Next(frame);
        ASSERT_TRUE(next) << next.error().message;
        if (!*next) break;
        ++frames;
    }
    EXPECT_EQ(frames, ClipRecorder::kFrames);
}

TEST_F(ClipWindow, TheSameViewGivesTheSameClipUnderTheNextFreeName) {
    editor().Call("ClipRecorder.Record", std::string("gif"));
    ASSERT_TRUE(StepUntilRecorded(editor()));
    editor().Call("ClipRecorder.Record", std::string("gif"));
    ASSERT_TRUE(StepUntilRecorded(editor()));
    // The numbered name sorts first because a space comes before a full stop.
    ASSERT_EQ(AlbumFiles(editor()), (std::vector<std::string>{"Preview (1).gif", "Preview.gif"}));
    const auto album = editor().gallery.Path() / "Dorvane";
    // Equal bytes show that the clip depends on the view and not on when or how fast it was
    // recorded. EXPECT_TRUE keeps a failure from printing both files.
    EXPECT_TRUE(TempFolder::ReadAll(album / "Preview.gif") == TempFolder::ReadAll(album / "Preview (1).gif"));
}

TEST_F(ClipWindow, EscapeCancelsAndLeavesNothing) {
    editor().Call("ClipRecorder.Record");
    // Two steps get the recording under way, so that Escape stops work in progress.
    editor().Step(2);
    ASSERT_TRUE(Recorder(editor()).active());
    Chord(editor(), KeyCode::Escape, false);
    EXPECT_FALSE(Recorder(editor()).active());
    // Give a worker that had not stopped the time to write something.
    for (int n = 0; n < 20; ++n) {
        // Twenty rounds of 5 ms give a late worker at least 100 ms.
        editor().Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(AlbumFiles(editor()).empty());
    EXPECT_FALSE(editor().parts().ratingController->succesfullPooup->activeSelf());
    EXPECT_FALSE(editor().parts().errorCanvas->gameObject().activeSelf());
    // A cancelled clip must not be offered as the last result either.
    EXPECT_TRUE(Recorder(editor()).lastFiles().empty());
}

TEST_F(ClipWindow, LeavingTheSceneWhileRecordingStopsItAndLeavesNothing) {
    editor().Call("ClipRecorder.Record");
    editor().Step(2);
    ASSERT_TRUE(Recorder(editor()).active());
    // A scene holding a single object. Loading it takes the editor's scene away, recorder
    // included, in the middle of a clip.
    editor().runtime.RegisterScene(7, "Elsewhere", [](Engine::Runtime& runtime) { runtime.CreateObject("Elsewhere"); });
    ASSERT_TRUE(editor().runtime.LoadScene(7));
    editor().Step();
    for (int n = 0; n < 20; ++n) {
        editor().Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Looked up directly, since Recorder() would dereference the null pointer expected here.
    EXPECT_EQ(editor().runtime.FindObjectOfType<ClipRecorder>(), nullptr);
    EXPECT_TRUE(AlbumFiles(editor()).empty());
}

TEST(ClipRecorderHeadless, SaysItNeedsAWindowAndWritesNothing) {
    EditorFixture editor;
    editor.Build();
    editor.Call("ClipRecorder.Record", std::string("both"));
    editor.Step();
    EXPECT_FALSE(Recorder(editor).active());
    EXPECT_EQ(Recorder(editor).lastError(), "Recording needs a window");
    auto* errors = editor.parts().errorCanvas;
    ASSERT_TRUE(errors->gameObject().activeSelf());
    EXPECT_EQ(errors->info->text, "Recording needs a window");
    // The refusal must come before any folder is made, so even the album is missing.
    EXPECT_FALSE(std::filesystem::exists(editor.gallery.Path() / "Dorvane"));
    nlohmann::json state;
    editor.runtime.FindObjectOfType<Scenes::EditorStateReport>(true)->AddToDump(state);
    EXPECT_EQ(state["recording"]["active"], false);
    EXPECT_EQ(state["recording"]["lastError"], "Recording needs a window");
    EXPECT_EQ(state["recording"]["lastFile"], "");
}

TEST(ClipRecorderSubject, AlsoPosingPosesAndRestoresBothInOrder) {
    std::vector<std::string> calls;
    // The first field can be null because this test calls only poseAt and restore. Multiplying by
    // 30 turns the time back into a frame number, so 2.0 / 30 is logged as 2.
    Main::View::RecordingSubject turntable{nullptr, [&](double t) { calls.push_back("turn " + std::to_string(int(t * 30))); },
                                           [&] { calls.push_back("turn back"); }};
    auto both = Main::View::AlsoPosing(
        turntable, [&](double t) { calls.push_back("pose " + std::to_string(int(t * 30))); },
        [&] { calls.push_back("resume"); });
    both.poseAt(2.0 / 30);
    both.restore();
    // The order matters as well as the calls: the wrapped subject goes first and the added pose
    // second, both when posing and when restoring.
    EXPECT_EQ(calls, (std::vector<std::string>{"turn 2", "pose 2", "turn back", "resume"}));
}

// 0 for the same turn, growing with the angle between.
float Apart(const glm::quat& a, const glm::quat& b) { return 1.0f - std::abs(glm::dot(a, b)); }

// In body mode the clip plays the preview's animation, stretched to a whole number of its loops:
// the clip's last time poses as its first, and the live pose comes back after.
TEST(ClipRecorderSubject, ThePreviewsAnimationLoopsWithTheClip) {
    EditorFixture editor;
    editor.Build();
    editor.Call("MasterCanvas.ClickButtonBody");
    // This is the moment just after the last frame, which is drawn one frame earlier. A clip that
    // loops cleanly must pose here exactly as at time 0.
    const double clipSeconds = double(ClipRecorder::kFrames) / ClipRecorder::kFrameRate;
    for (const char* motion : {"walk", "idle", "fly"}) {
        SCOPED_TRACE(motion);
        editor.Call("PreviewStage.SetAnimation", std::string(motion));
        // Lets the chosen motion play before the live pose is read, so that the restore is tested
        // against a pose from a running animation.
        editor.Step(30);
        auto* preview = editor.parts().capeController->maincharacter;
        ASSERT_TRUE(preview && preview->ActiveInHierarchy());
        auto& animator = *preview->GetComponent<Engine::Animator>();
        ASSERT_NE(animator.currentClip().find(motion), std::string::npos) << animator.currentClip();
        Engine::Transform* arm = animator.Targets("rightArm").front();
        // A copy, taken before poseAt starts moving the arm.
        const glm::quat live = arm->localRotation();

        auto subject = Recorder(editor).subject();
        ASSERT_TRUE(subject);
        auto at = [&](double t) {
            subject->poseAt(t);
            return arm->localRotation();
        };
        const glm::quat first = at(0.0);
        EXPECT_LT(Apart(at(clipSeconds), first), 1e-6f) << "the clip loops without a jump";
        // Without this an arm that never moved would pass the loop check. The clip holds a whole
        // number of loops, and 0.37 of it meets a loop's start only if that number is a multiple
        // of 100.
        EXPECT_GT(Apart(at(clipSeconds * 0.37), first), 1e-4f) << "the arm moves";
        subject->restore();
        EXPECT_LT(Apart(arm->localRotation(), live), 1e-6f);
    }
}

TEST(ClipRecorderHeadless, RefusesAnUnknownFormat) {
    EditorFixture editor;
    editor.Build();
    // There is no window here either, yet the message is about the format, so the format is
    // checked first. It is checked within the call, as no step runs before the expectations.
    editor.Call("ClipRecorder.Record", std::string("avi"));
    EXPECT_FALSE(Recorder(editor).active());
    EXPECT_EQ(Recorder(editor).lastError(), "Choose mp4, gif or both, not \"avi\"");
}

}  // namespace

// Fills the album before Build, because the clean-up under test runs while the editor starts. A
// leftover is known by its leading dot and a process number that is no longer running, in both the
// plain and the ".part" form.
TEST(ClipRecorderHeadless, AStartRemovesWhatAKilledRecordingLeftAndNothingElse) {
    EditorFixture editor;
    const std::filesystem::path album = editor.gallery.Path() / "Dorvane";
    std::filesystem::create_directories(album);
    // 999999999 is above any process number the system hands out.
    const std::string alive = std::to_string(::getppid());
    const std::vector<std::string> left = {".Preview-999999999.mp4", "..Preview-999999999.gif.999999999-1.part"};
    // Near misses: a running process, a finished clip, a numbered name without the leading dot,
    // and a dotted name with no number.
    const std::vector<std::string> kept = {".Preview-" + alive + ".mp4", "Preview.mp4", "Preview-1.gif",
                                           ".Preview-notes.txt"};
    for (const auto& name : left) std::ofstream(album / name) << "half";
    for (const auto& name : kept) std::ofstream(album / name) << "kept";
    editor.Build();
    std::vector<std::string> expected = kept;
    // AlbumFiles sorts its names, so the expected ones need the same order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(AlbumFiles(editor), expected);
}
