#include "engine/automation/Script.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempFolder.h"

namespace Engine {
namespace {

using namespace Engine::Command;

TEST(ScriptParse, GoodLinesGiveTheirCommands) {
    struct Case {
        const char* line;
        ScriptAction action;
    } cases[] = {
        {"frames 0", Frames{0}},
        {"frames 12", Frames{12}},
        {"wait 0.5", Wait{0.5}},
        {"wait 2", Wait{2.0}},
        {"press", Press{}},
        {"press 10 20", Press{glm::vec2(10, 20)}},
        {"press\t1.5   2", Press{glm::vec2(1.5f, 2)}},
        {"move 3 4", Move{{3, 4}}},
        {"release", Release{}},
        {"tap", Tap{}},
        {"tap 5 6", Tap{glm::vec2(5, 6)}},
        {"drag 1 2 3 4", Drag{{1, 2}, {3, 4}, 10}},
        {"drag 1 2 3 4 7", Drag{{1, 2}, {3, 4}, 7}},
        {"scroll -2", Scroll{-2.0f}},
        {"scroll 0.5", Scroll{0.5f}},
        {"tap-widget ButtonPencil", TapWidget{"ButtonPencil"}},
        {"tap-widget  Save As ", TapWidget{"Save As"}},
        {"wait-for-widget SandboxAdClose", WaitForWidget{"SandboxAdClose", 10.0}},
        {"wait-for-widget Done 2.5", WaitForWidget{"Done", 2.5}},
        {"point-tile Body 3 0", PointTile{"Body", 3, 0}},
        {"key Escape", Key{KeyCode::Escape, KeyAction::Tap}},
        {"key a down", Key{KeyCode::A, KeyAction::Down}},
        {"key Enter up", Key{KeyCode::Return, KeyAction::Up}},
        {"key F5 tap", Key{KeyCode::F5, KeyAction::Tap}},
        {"type hello  world ", Type{"hello  world "}},
        {"type  x", Type{" x"}},
        {"call Cape.NewSetup", Call{"Cape.NewSetup", std::nullopt}},
        {"call Cape.NewSetup 3", Call{"Cape.NewSetup", "3"}},
        {"call  Skin.LoadByName Notch the 2nd", Call{"Skin.LoadByName", "Notch the 2nd"}},
        {"pick-file cancel", PickFile{std::nullopt}},
        {"pick-file captures/my cape.png", PickFile{"captures/my cape.png"}},
        {"screenshot out/a.png", Screenshot{"out/a.png"}},
        {"dump -", Dump{std::nullopt}},
        {"dump state.json", Dump{"state.json"}},
        {"quit", Quit{}},
        {"  \tquit", Quit{}},
        {"quit\r", Quit{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto script = ParseScript(c.line, "s.txt");
        ASSERT_TRUE(script) << script.error().message;
        ASSERT_EQ(script->commands.size(), 1u);
        EXPECT_EQ(script->commands[0], (ScriptCommand{1, c.action}));
    }
}

TEST(ScriptParse, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"jump", "unknown command 'jump'"},
        {"Frames 1", "unknown command 'Frames'"},
        {"frames", "usage: frames N"},
        {"frames 1 2", "usage: frames N"},
        {"frames x", "frames needs a whole number >= 0, got 'x'"},
        {"frames -1", "frames needs a whole number >= 0, got '-1'"},
        {"frames 1.5", "frames needs a whole number >= 0, got '1.5'"},
        {"frames 99999999999", "frames needs a whole number >= 0, got '99999999999'"},
        {"wait -1", "wait needs a number of seconds >= 0, got '-1'"},
        {"wait nan", "wait needs a number of seconds >= 0, got 'nan'"},
        {"press 10", "usage: press [X Y]"},
        {"press 10 y", "press needs pixel coordinates, got 'y'"},
        {"tap 1 inf", "tap needs pixel coordinates, got 'inf'"},
        {"move 1", "usage: move X Y"},
        {"release now", "usage: release"},
        {"drag 1 2 3", "usage: drag X1 Y1 X2 Y2 [STEPS]"},
        {"drag 1 2 a 4", "drag needs pixel coordinates, got 'a'"},
        {"drag 1 2 3 4 0", "drag needs a whole number of steps >= 1, got '0'"},
        {"scroll up", "scroll needs a number of notches, got 'up'"},
        {"tap-widget", "usage: tap-widget NAME"},
        {"tap-widget   ", "usage: tap-widget NAME"},
        {"wait-for-widget", "usage: wait-for-widget NAME [SECONDS]"},
        {"wait-for-widget A 1 2", "usage: wait-for-widget NAME [SECONDS]"},
        {"wait-for-widget A 0", "wait-for-widget needs a number of seconds > 0, got '0'"},
        {"point-tile Body 1", "usage: point-tile PART I J"},
        {"point-tile Body -1 0", "point-tile needs whole tile numbers >= 0, got '-1'"},
        {"key", "usage: key NAME [down|up|tap]"},
        {"key Hyper", "unknown key 'Hyper'"},
        {"key A press", "key action must be down, up or tap, got 'press'"},
        {"type", "usage: type TEXT"},
        {"call", "usage: call Class.Operation [ARG]"},
        {"call NewSetup 3", "not an operation name (Class.Operation): 'NewSetup'"},
        {"pick-file", "usage: pick-file PATH|cancel"},
        {"screenshot", "usage: screenshot FILE"},
        {"dump", "usage: dump FILE|-"},
        {"quit now", "usage: quit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Good lines before it do not hide it, and its line number counts them.
        auto script = ParseScript(std::string("# setup\nframes 1\n") + c.line + "\nquit", "s.txt");
        ASSERT_FALSE(script);
        EXPECT_EQ(script.error().message, std::string("s.txt:3: ") + c.message);
    }
}

TEST(ScriptParse, SkipsCommentsAndBlankLinesKeepingLineNumbers) {
    auto script = ParseScript("# intro\n\n   \n\tframes 1\n  # indented\r\n\r\nquit\n", "s.txt");
    ASSERT_TRUE(script) << script.error().message;
    ASSERT_EQ(script->commands.size(), 2u);
    EXPECT_EQ(script->commands[0], (ScriptCommand{4, Frames{1}}));
    EXPECT_EQ(script->commands[1], (ScriptCommand{7, Quit{}}));

    auto bad = ParseScript("jump\nfly", "s.txt");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message, "s.txt:1: unknown command 'jump'");
}

TEST(ScriptParse, LoadScriptNamesTheFileAndCapsItsSize) {
    TempFolder folder;
    auto good = LoadScript(folder.Write("good.txt", "frames 2\nquit\n"));
    ASSERT_TRUE(good) << good.error().message;
    EXPECT_EQ(good->name, (folder.Path() / "good.txt").string());
    EXPECT_EQ(good->commands.size(), 2u);

    auto bad = LoadScript(folder.Write("bad.txt", "frames 1\nfly\n"));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message, (folder.Path() / "bad.txt").string() + ":2: unknown command 'fly'");

    EXPECT_FALSE(LoadScript(folder.Write("big.txt", std::string(kMaxScriptBytes + 1, '#'))));
    EXPECT_FALSE(LoadScript(folder.Path() / "missing.txt"));
}

}  // namespace
}  // namespace Engine
