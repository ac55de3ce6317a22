/*
 * Runs scripts against a test runtime and checks what the commands do to the input, to registered
 * operations and to widgets. Start hands over a script, Frame runs one frame and returns false
 * once the script has ended, and RunToEnd counts the frames still left; RunScript goes from start
 * to end in one call. Input commands take frames, while call and quit act between frames. The
 * first error ends the script, so the tests look at the error text, the frame count and the side
 * effects together.
 */
#include "engine/automation/ScriptRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptHarness.h"
#include "engine/core/OperationRegistry.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

// What a frame's input reads: pointer "x,y" (bottom-left) and whatever else happened in it.
std::string Describe(const Input& input) {
    std::ostringstream out;
    out << input.mousePosition().x << "," << input.mousePosition().y;
    // The frame of a press reports both down and held, so a press at 10,700 reads "10,700 down
    // held". In the frame of the release only up is set.
    if (input.GetMouseButtonDown(0)) out << " down";
    if (input.GetMouseButton(0)) out << " held";
    if (input.GetMouseButtonUp(0)) out << " up";
    if (input.mouseScrollDelta() != glm::vec2(0.0f)) out << " scroll " << input.mouseScrollDelta().y;
    // Keys are listed in enum order, which keeps the text the same from run to run.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        auto key = static_cast<KeyCode>(k);
        if (input.GetKeyDown(key)) out << " " << KeyName(key) << "-down";
        if (input.GetKey(key)) out << " " << KeyName(key) << "-held";
        if (input.GetKeyUp(key)) out << " " << KeyName(key) << "-up";
    }
    if (!input.inputString().empty()) out << " typed '" << input.inputString() << "'";
    return out.str();
}

// Inheriting the harness lets the tests use Start, Frame, input and runner directly, with a fresh
// set for each test.
struct ScriptRun : ::testing::Test, ScriptHarness {};

TEST_F(ScriptRun, InputCommandsGiveTheirEventsFrameByFrame) {
    struct Case {
        const char* script;
        // One entry for each frame. Scripts count y from the top and input counts it from the
        // bottom of a 720 pixel screen, so y 20 reads as 700. The four-step drag moves by 25 and
        // 12.5 pixels a step and takes six frames: the press, four moves and the release.
        std::vector<std::string> frames;
    } cases[] = {
        {"press 10 20", {"10,700 down held"}},
        {"press 10 20\nrelease", {"10,700 down held", "10,700 up"}},
        {"move 5 5\npress", {"5,715", "5,715 down held"}},
        {"tap 10 20", {"10,700 down held", "10,700 up"}},
        {"move 30 40\ntap", {"30,680", "30,680 down held", "30,680 up"}},
        {"drag 0 0 100 50 4",
         {"0,720 down held", "25,707.5 held", "50,695 held", "75,682.5 held", "100,670 held", "100,670 up"}},
        {"scroll 2", {"0,0 scroll 2"}},
        {"key A", {"0,0 A-down A-held", "0,0 A-up"}},
        {"key Shift down\nkey Shift up", {"0,0 LeftShift-down LeftShift-held", "0,0 LeftShift-up"}},
        {"type héllo wörld", {"0,0 typed 'héllo wörld'"}},
        {"frames 2\ntap 1 1", {"0,0", "0,0", "1,719 down held", "1,719 up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A new harness for each case, as the pointer position and held keys would carry over from
        // the script before.
        ScriptHarness run;
        run.Start(c.script);
        // The loop stops at 100 frames, so a script that doesn't end fails the comparison instead
        // of hanging the test.
        std::vector<std::string> frames;
        while (frames.size() < 100 && run.Frame()) frames.push_back(Describe(run.input));
        EXPECT_EQ(frames, c.frames);
        EXPECT_FALSE(run.runner->error());
    }
}

TEST_F(ScriptRun, DragLandsOnTheEndInItsSteps) {
    // Without a step count the drag takes ten steps, here 10 pixels right and 3 down each. The
    // first move therefore reads 720 - 3 = 717.
    Start("drag 0 0 100 30");
    std::vector<glm::vec2> pointer;
    while (Frame()) pointer.push_back(input.mousePosition());
    // The press, ten moves, the release.
    ASSERT_EQ(pointer.size(), 12u);
    EXPECT_EQ(pointer[1], glm::vec2(10, 717));
    EXPECT_EQ(pointer[10], glm::vec2(100, 690));
    // The release happens where the last move ended, not one step further.
    EXPECT_EQ(pointer[11], glm::vec2(100, 690));
}

TEST_F(ScriptRun, CommandsTakeTheirFrames) {
    struct Case {
        const char* script;
        // Waits are measured in frames of 1/60 s, so 0.5 s is 30 frames and "frames 2" with "wait
        // 0.25" is 2 + 15 = 17. A tap takes two frames, release and move one each, which makes 4
        // for the last case.
        int frames;
    } cases[] = {
        {"frames 0", 0},   {"frames 3", 3}, {"wait 0", 0},
        {"wait 0.5", 30},  {"wait 1", 60},  {"frames 2\nwait 0.25", 17},
        {"key A down", 1}, {"key A", 2},    {"tap\nrelease\nmove 1 1", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptHarness run;
        EXPECT_EQ(run.RunScript(c.script), c.frames);
        EXPECT_FALSE(run.runner->error());
    }
}

struct Probe : Component {
    int pings = 0;
    std::vector<int> values;
    std::string name;
};

struct ScriptCall : ::testing::Test, ScriptHarness {
    // Base classes are built before members, so the harness's runtime already exists when this
    // initializer uses it.
    Probe& probe = runtime.CreateObject("probe").AddComponent<Probe>();

    // Registers one operation for each kind of argument: none, an integer and a string. The
    // std::function types are written out, as a bare lambda doesn't name the signature the
    // argument text must be converted to.
    void SetUp() override {
        auto& registry = runtime.GetService<OperationRegistry>();
        ASSERT_TRUE(registry.Register("Test.Ping", probe, std::function<void()>([this] { ++probe.pings; })));
        ASSERT_TRUE(registry.Register("Test.Set", probe,
                                      std::function<void(int)>([this](int value) { probe.values.push_back(value); })));
        ASSERT_TRUE(registry.Register(
            "Test.Name", probe,
            std::function<void(const std::string&)>([this](const std::string& value) { probe.name = value; })));
    }
};

TEST_F(ScriptCall, CallsRunBetweenFramesWithAndWithoutArgument) {
    EXPECT_EQ(
        RunScript("call Test.Ping\ncall Test.Set 42\ncall Test.Name Notch the 2nd\ncall Test.Set -1\ncall Test.Ping"),
        0);
    EXPECT_FALSE(runner->error());
    EXPECT_EQ(probe.pings, 2);
    EXPECT_EQ(probe.values, (std::vector<int>{42, -1}));
    EXPECT_EQ(probe.name, "Notch the 2nd");
}

// Each script pings once before its bad line, so a count of 1 shows both that the earlier call ran
// and that nothing after the error did.
TEST_F(ScriptCall, RegistryErrorsStopTheScriptAtTheirLine) {
    struct Case {
        const char* script;
        int frames;
        const char* error;
    } cases[] = {
        {"call Test.Ping\nframes 2\ncall Foo.Bar\ncall Test.Ping\nframes 5", 2, "s.txt:3: unknown operation: Foo.Bar"},
        {"call Test.Ping\ncall Test.Set x\ncall Test.Ping", 0, "s.txt:2: Test.Set takes an integer, given \"x\""},
        {"call Test.Ping\ncall Test.Ping 3", 0, "s.txt:2: Test.Ping takes no argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The probe belongs to the fixture and is shared by the cases, so its count must start
        // again from 0.
        probe.pings = 0;
        EXPECT_EQ(RunScript(c.script), c.frames);
        EXPECT_EQ(ErrorText(), c.error);
        EXPECT_EQ(probe.pings, 1);
        EXPECT_FALSE(runner->quitRequested());
        // Stepping the runner once more after the error must not resume the script at the next
        // line.
        runner->BeforeFrame();
        EXPECT_EQ(probe.pings, 1);
    }
}

TEST_F(ScriptRun, QuitStopsBeforeTheRest) {
    EXPECT_EQ(RunScript("frames 2\nquit\nframes 5"), 2);
    EXPECT_TRUE(runner->quitRequested());
    EXPECT_FALSE(runner->error());
    // The runner stays on the quit line; the "frames 5" below it is never reached.
    EXPECT_EQ(runner->currentLine(), 2);
}

// A canvas with a button "ButtonPencil" over screen pixels x 100..300, y 100..150 (bottom-left).
struct WidgetScene : ScriptHarness {
    SceneObject& canvasObject = runtime.CreateObject("Menu");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    int clicks = 0;
    // Must stay below canvasObject, since members are initialized in the order of declaration and
    // AddButton parents the new object to it.
    SceneObject& button = AddButton("ButtonPencil");

    SceneObject& AddButton(const std::string& name) {
        SceneObject& object = runtime.CreateObject(name, &canvasObject.transform());
        auto& rect = object.AddComponent<RectTransform>();
        // With anchors and pivot all at the bottom-left corner, anchoredPosition is the button's
        // lower left corner in pixels. 100,100 with size 200 by 50 puts the centre at 200,125.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.pivot = {0, 0};
        rect.anchoredPosition = {100, 100};
        rect.sizeDelta = {200, 50};
        object.AddComponent<Image>();
        // Buttons made here share one counter, so clicks doesn't say which of two namesakes was
        // hit.
        object.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
        return object;
    }
};

TEST(ScriptWidget, TapWidgetClicksTheButtonAtItsCentre) {
    WidgetScene scene;
    scene.Start("tap-widget ButtonPencil");
    ASSERT_TRUE(scene.Frame());
    EXPECT_EQ(scene.input.mousePosition(), glm::vec2(200, 125));
    EXPECT_TRUE(scene.input.GetMouseButtonDown(0));
    // The first frame only presses. The click comes with the release, in the one frame that is
    // left.
    EXPECT_EQ(scene.clicks, 0);
    EXPECT_EQ(scene.RunToEnd(), 1);
    EXPECT_FALSE(scene.runner->error());
    EXPECT_EQ(scene.clicks, 1);
}

TEST(ScriptWidget, TapWidgetFindsOnlyVisibleWidgets) {
    struct Case {
        const char* what;
        // Changes the scene before the script starts, as WidgetScene builds it with one visible
        // button.
        std::function<void(WidgetScene&)> setup;
        const char* script;
        int clicks;
        const char* error;
    } cases[] = {
        {"unknown name", [](WidgetScene&) {}, "tap-widget ButtonEraser", 0,
         "s.txt:1: no visible widget named 'ButtonEraser'"},
        {"hidden object", [](WidgetScene& f) { f.button.SetActive(false); }, "frames 1\ntap-widget ButtonPencil", 0,
         "s.txt:2: no visible widget named 'ButtonPencil'"},
        {"disabled canvas", [](WidgetScene& f) { f.canvas.SetEnabled(false); }, "tap-widget ButtonPencil", 0,
         "s.txt:1: no visible widget named 'ButtonPencil'"},
        {"outside any canvas", [](WidgetScene& f) { f.runtime.CreateObject("Loose").AddComponent<RectTransform>(); },
         "tap-widget Loose", 0, "s.txt:1: no visible widget named 'Loose'"},
        {"off screen",
         [](WidgetScene& f) {
             // The button now spans x 1300 to 1500, beyond the 1280 pixel wide screen. It is found
             // by name but can't be tapped, hence the different error.
             f.button.GetComponent<RectTransform>()->anchoredPosition = {1300, 100};
         },
         "tap-widget ButtonPencil", 0, "s.txt:1: widget 'ButtonPencil' is off screen"},
        {"a hidden namesake first",
         [](WidgetScene& f) {
             // The first object of that name is hidden and a second one added, so the search has
             // to go on past the hidden match.
             f.button.SetActive(false);
             f.AddButton("ButtonPencil");
         },
         "tap-widget ButtonPencil", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WidgetScene scene;
        c.setup(scene);
        scene.RunScript(c.script);
        EXPECT_EQ(scene.ErrorText(), c.error);
        EXPECT_EQ(scene.clicks, c.clicks);
    }
}

TEST(ScriptWidget, WaitForWidgetRunsFramesUntilTheWidgetShows) {
    WidgetScene scene;
    scene.button.SetActive(false);
    scene.Start("wait-for-widget ButtonPencil\ntap-widget ButtonPencil");
    for (int frame = 0; frame < 5; ++frame) ASSERT_TRUE(scene.Frame());
    EXPECT_EQ(scene.runner->currentLine(), 1);
    scene.button.SetActive(true);
    scene.RunToEnd();
    EXPECT_FALSE(scene.runner->error());
    EXPECT_EQ(scene.clicks, 1);

    WidgetScene never;
    // A separate scene whose widget doesn't appear: the wait gives up after its 0.05 s, and the
    // error repeats that limit.
    never.RunScript("wait-for-widget Missing 0.05");
    EXPECT_EQ(never.ErrorText(), "s.txt:1: no visible widget named 'Missing' after 0.05 s");
}

// A main camera 10 units behind the origin, looking along +z.
struct ScriptTile : ::testing::Test, ScriptHarness {
    SceneObject& cameraObject = runtime.CreateObject("Main Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();

    ScriptTile() {
        // The commands find the main camera by this tag; PointTileNeedsACameraThatSeesTheTile
        // takes it away to get the "no main camera" error.
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0, 0, -10});
        // Each entry maps a part and two tile numbers to a world position. The first is in view,
        // the second at z -20 lies behind the camera at z -10, and the third is 100 units to the
        // side at a distance of 10, far outside the picture.
        host.tiles[{"body", 1, 2}] = {1.0f, 0.5f, 0.0f};
        host.tiles[{"body", 0, 0}] = {0.0f, 0.0f, -20.0f};
        host.tiles[{"body", 3, 0}] = {100.0f, 0.0f, 0.0f};
    }
};

TEST_F(ScriptTile, PointTileMovesThePointerOverTheProjectedTile) {
    glm::vec2 expected = glm::vec2(camera.WorldToScreenPoint({1.0f, 0.5f, 0.0f}));
    // The tile lies right of and above the view's centre at 640,360. Without these checks, a
    // projection that always gave the centre would pass unnoticed.
    ASSERT_GT(expected.x, 640.0f);
    ASSERT_GT(expected.y, 360.0f);
    Start("point-tile body 1 2\npress");
    ASSERT_TRUE(Frame());
    EXPECT_EQ(input.mousePosition(), expected);
    // point-tile only moves the pointer. The press in the next frame has no coordinates and so
    // happens where the pointer was left.
    EXPECT_FALSE(input.GetMouseButton(0));
    ASSERT_TRUE(Frame());
    EXPECT_EQ(input.mousePosition(), expected);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // Both commands have had their frame, so none is left to run.
    EXPECT_EQ(RunToEnd(), 0);
    EXPECT_FALSE(runner->error());
}

TEST_F(ScriptTile, PointTileNeedsACameraThatSeesTheTile) {
    struct Case {
        const char* script;
        bool mainCamera;
        const char* error;
    } cases[] = {
        {"point-tile body 1 2", false, "s.txt:1: no main camera"},
        {"point-tile body 0 0", true, "s.txt:1: tile body [0, 0] is behind the camera"},
        {"point-tile body 3 0", true, "s.txt:1: tile body [3, 0] is off screen"},
        {"frames 1\npoint-tile head 0 0", true, "s.txt:2: no tile head [0, 0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The cases share one scene, so the tag is set again for each of them, in both directions.
        cameraObject.tag = c.mainCamera ? "MainCamera" : "Untagged";
        RunScript(c.script);
        EXPECT_EQ(ErrorText(), c.error);
    }
}

}  // namespace
}  // namespace Engine
