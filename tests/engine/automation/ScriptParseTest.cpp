/*
 * Turns script text into commands and checks the outcome, without running any of them. A good
 * script gives a list in which each command pairs its line number, counted from 1, with a typed
 * action. A bad one gives a single error that starts with the script's name and line. Two tables
 * feed ParseScript one line at a time, the bad ones behind two good lines so that the counting is
 * tested as well. The remaining tests cover NUL bytes, skipped lines, and LoadScript, which reads
 * the text from a file and uses its path as the name.
 */
#include "engine/automation/Script.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempFolder.h"

namespace Engine {
namespace {

using namespace Engine::Command;

// The limits are inclusive: 86400 seconds, 65536 pixels either way, 100000 drag steps and 1000
// notches parse here, while values just past most of them fail in BadLinesNameTheFileAndLine.
TEST(ScriptParse, GoodLinesGiveTheirCommands) {
    struct Case {
        // Tabs and runs of spaces separate words, and a carriage return at the end is dropped.
        // Free text differs by command: tap-widget trims both ends, so " Save As " becomes "Save
        // As", while type removes just the one space after its name, so "type  x" types " x" and
        // trailing spaces are kept.
        const char* line;
        // What a line leaves out gets a default: 10 steps for drag, 10 seconds for
        // wait-for-widget, a tap for key, and no position for press and tap. The argument of call
        // is the whole rest of the line, so "Notch the 2nd" stays one string.
        ScriptAction action;
    } cases[] = {
        {"frames 0", Frames{0}},
        {"frames 12", Frames{12}},
        {"wait 0.5", Wait{0.5}},
        {"wait 2", Wait{2.0}},
        {"wait 86400", Wait{86400.0}},
        {"press", Press{}},
        {"press 10 20", Press{glm::vec2(10, 20)}},
        {"press\t1.5   2", Press{glm::vec2(1.5f, 2)}},
        {"press 65536 -65536", Press{glm::vec2(65536, -65536)}},
        {"move 3 4", Move{{3, 4}}},
        {"release", Release{}},
        {"tap", Tap{}},
        {"tap 5 6", Tap{glm::vec2(5, 6)}},
        {"drag 1 2 3 4", Drag{{1, 2}, {3, 4}, 10}},
        {"drag 1 2 3 4 7", Drag{{1, 2}, {3, 4}, 7}},
        {"drag 1 2 3 4 100000", Drag{{1, 2}, {3, 4}, 100000}},
        {"scroll -2", Scroll{-2.0f}},
        {"scroll 0.5", Scroll{0.5f}},
        {"scroll -1000", Scroll{-1000.0f}},
        {"tap-widget ButtonPencil", TapWidget{"ButtonPencil"}},
        {"tap-widget  Save As ", TapWidget{"Save As"}},
        {"wait-for-widget SandboxAdClose", WaitForWidget{"SandboxAdClose", 10.0}},
        {"wait-for-widget Done 2.5", WaitForWidget{"Done", 2.5}},
        {"point-tile Body 3 0", PointTile{"Body", 3, 0}},
        {"point-texel 12 52", PointTexel{12, 52}},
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
        // Fatal, since the lines below dereference the result; a failure here also ends the loop,
        // so later cases go unchecked.
        ASSERT_TRUE(script) << script.error().message;
        ASSERT_EQ(script->commands.size(), 1u);
        EXPECT_EQ(script->commands[0], (ScriptCommand{1, c.action}));
    }
}

// The message depends on how far a line gets. A wrong number of words gives the usage, a word that
// doesn't parse is quoted with the kind of value needed, and a number out of range is quoted with
// the limit. So "tap 1 inf" needs pixel coordinates, while "tap 1 1e30" needs them from -65536 to
// 65536. Command names are case-sensitive.
TEST(ScriptParse, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* line;
        // The text after the "s.txt:3: " prefix, which the loop adds.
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
        {"wait 1e308", "wait needs at most 86400 seconds, got '1e308'"},
        {"wait 86400.5", "wait needs at most 86400 seconds, got '86400.5'"},
        {"press 10", "usage: press [X Y]"},
        {"press 10 y", "press needs pixel coordinates, got 'y'"},
        {"tap 1 inf", "tap needs pixel coordinates, got 'inf'"},
        {"tap 1 1e30", "tap needs pixel coordinates from -65536 to 65536, got '1e30'"},
        {"press 65537 0", "press needs pixel coordinates from -65536 to 65536, got '65537'"},
        {"move 0 -70000", "move needs pixel coordinates from -65536 to 65536, got '-70000'"},
        {"drag 1 2 3 4e9", "drag needs pixel coordinates from -65536 to 65536, got '4e9'"},
        {"move 1", "usage: move X Y"},
        {"release now", "usage: release"},
        {"drag 1 2 3", "usage: drag X1 Y1 X2 Y2 [STEPS]"},
        {"drag 1 2 a 4", "drag needs pixel coordinates, got 'a'"},
        {"drag 1 2 3 4 0", "drag needs a whole number of steps >= 1, got '0'"},
        {"drag 1 2 3 4 2147483647", "drag needs at most 100000 steps, got '2147483647'"},
        {"scroll up", "scroll needs a number of notches, got 'up'"},
        {"scroll 1e30", "scroll needs at most 1000 notches either way, got '1e30'"},
        {"scroll -1001", "scroll needs at most 1000 notches either way, got '-1001'"},
        {"tap-widget", "usage: tap-widget NAME"},
        {"tap-widget   ", "usage: tap-widget NAME"},
        {"wait-for-widget", "usage: wait-for-widget NAME [SECONDS]"},
        {"wait-for-widget A 1 2", "usage: wait-for-widget NAME [SECONDS]"},
        {"wait-for-widget A 0", "wait-for-widget needs a number of seconds > 0, got '0'"},
        {"wait-for-widget A 1e9", "wait-for-widget needs at most 86400 seconds, got '1e9'"},
        {"point-tile Body 1", "usage: point-tile PART I J"},
        {"point-tile Body -1 0", "point-tile needs whole tile numbers >= 0, got '-1'"},
        {"point-texel 3", "usage: point-texel X Y"},
        {"point-texel 3 x", "point-texel needs whole texel numbers >= 0, got 'x'"},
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
        // One bad line fails the whole script, so the good commands around it are not returned.
        ASSERT_FALSE(script);
        EXPECT_EQ(script.error().message, std::string("s.txt:3: ") + c.message);
    }
}

TEST(ScriptParse, ANulByteInALineIsAMistake) {
    // A file name would end at the NUL and the write land on another file.
    using namespace std::string_literals;
    // The s suffix keeps the bytes after \0; a plain literal turned into a string would end there
    // and the case would lose its NUL.
    for (const std::string& line : {"dump a\0b.json"s, "screenshot out/a.png\0.txt"s, "pick-file \0/etc/passwd"s,
                                    "call Cape.SaveGallery 0\0"s, "type a\0b"s, "tap-widget A\0"s}) {
        // Cut before the NUL, so the trace shows the readable start of the line.
        SCOPED_TRACE(line.substr(0, line.find('\0')));
        auto script = ParseScript("frames 1\n" + line + "\nquit", "s.txt");
        ASSERT_FALSE(script);
        // find counts from 0 and columns from 1: in "dump a\0b.json" the NUL is at index 6, so the
        // message says column 7.
        EXPECT_EQ(script.error().message, "s.txt:2: a NUL byte at column " + std::to_string(line.find('\0') + 1));
    }
    // In a comment it harms nothing.
    EXPECT_TRUE(ParseScript("# a\0b\nquit\n"s, "s.txt"));
}

TEST(ScriptParse, SkipsCommentsAndBlankLinesKeepingLineNumbers) {
    auto script = ParseScript("# intro\n\n   \n\tframes 1\n  # indented\r\n\r\nquit\n", "s.txt");
    ASSERT_TRUE(script) << script.error().message;
    ASSERT_EQ(script->commands.size(), 2u);
    EXPECT_EQ(script->commands[0], (ScriptCommand{4, Frames{1}}));
    EXPECT_EQ(script->commands[1], (ScriptCommand{7, Quit{}}));

    // Both lines are wrong, and the error is for the first.
    auto bad = ParseScript("jump\nfly", "s.txt");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message, "s.txt:1: unknown command 'jump'");
}

TEST(ScriptParse, LoadScriptNamesTheFileAndCapsItsSize) {
    TempFolder folder;
    auto good = LoadScript(folder.Write("good.txt", "frames 2\nquit\n"));
    ASSERT_TRUE(good) << good.error().message;
    // The name is the full path, which then stands in front of the line number in the error
    // checked below.
    EXPECT_EQ(good->name, (folder.Path() / "good.txt").string());
    EXPECT_EQ(good->commands.size(), 2u);

    auto bad = LoadScript(folder.Write("bad.txt", "frames 1\nfly\n"));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message, (folder.Path() / "bad.txt").string() + ":2: unknown command 'fly'");

    // One byte over the limit. The text is nothing but '#', a valid comment, so the size alone
    // makes it fail.
    EXPECT_FALSE(LoadScript(folder.Write("big.txt", std::string(kMaxScriptBytes + 1, '#'))));
    // A file that can't be read is an error, not an empty script.
    EXPECT_FALSE(LoadScript(folder.Path() / "missing.txt"));
}

}  // namespace
}  // namespace Engine
