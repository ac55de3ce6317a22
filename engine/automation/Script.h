#pragma once
// The automation script: a text file that drives the app as a person would (pointer, keys, typed
// text, named operations, file picks) and records what it sees (screenshots, state dumps).
//
// One command per line; blank lines and lines whose first non-blank character is '#' are
// skipped; words are separated by spaces or tabs. Pixel coordinates have the origin at the
// top-left of the drawable area (x right, y down), as a screenshot shows them.
//
//   frames N                      let N frames run
//   wait SECONDS                  let frames run until app time has advanced that much
//   press [X Y]                   primary button down, at X Y or where the pointer is
//   move X Y                      pointer to X Y
//   release                       primary button up where the pointer is
//   tap [X Y]                     press, then release the next frame
//   drag X1 Y1 X2 Y2 [STEPS]      press at 1, STEPS moves (one a frame) to 2, release
//   right-drag X1 Y1 X2 Y2 [STEPS]  the same with the secondary (right) button
//   middle-drag X1 Y1 X2 Y2 [STEPS] the same with the middle button
//   scroll DY                     mouse wheel notches, positive away from the user
//   tap-widget NAME               tap the centre of a visible UI widget
//   wait-for-widget NAME [SECONDS] let frames run until a UI widget of that name is visible,
//                                 at most SECONDS (10) of real time
//   point-tile PART I J           pointer over the centre of a tile of a body part
//   point-texel X Y               pointer over the centre of texel (X, Y) of the 2D texture view
//                                 (texture coordinates: from the bottom-left texel)
//   key NAME [down|up|tap]        a key (see KeyFromName)
//   type TEXT                     the rest of the line as typed text
//   call Class.Operation [ARG]    a named operation, ARG being the rest of the line
//   pick-file PATH|cancel         answer the file picker (waiting up to 10 s for one to open)
//   screenshot FILE               the next frame drawn, as PNG
//   dump FILE|-                   the app's state as JSON, to a file or stdout
//   quit                          stop the app
//
// The whole script is parsed before anything runs, so a typo on the last line costs no run.
// Every error reads "FILE:LINE: message". A command line may not hold a NUL byte (it would cut a
// path short), and numbers are bounded (kMaxScriptSeconds and the others below).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Result.h"
#include "engine/input/Input.h"

namespace Engine {

enum class KeyAction { Tap, Down, Up };

// What each command carries. Coordinates stay top-left here; the runner converts them when it
// pushes the events, against the screen size of that moment.
namespace Command {
struct Frames {
    int count = 0;
    friend bool operator==(const Frames&, const Frames&) = default;
};
struct Wait {
    double seconds = 0.0;
    friend bool operator==(const Wait&, const Wait&) = default;
};
struct Press {
    std::optional<glm::vec2> at;  // none: where the pointer is
    friend bool operator==(const Press&, const Press&) = default;
};
struct Move {
    glm::vec2 to{0.0f};
    friend bool operator==(const Move&, const Move&) = default;
};
struct Release {
    friend bool operator==(const Release&, const Release&) = default;
};
struct Tap {
    std::optional<glm::vec2> at;
    friend bool operator==(const Tap&, const Tap&) = default;
};
struct Drag {
    static constexpr int kDefaultSteps = 10;
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    int steps = kDefaultSteps;
    int button = 0;  // 0 primary, 1 secondary (right), 2 middle
    friend bool operator==(const Drag&, const Drag&) = default;
};
struct Scroll {
    float notches = 0.0f;
    friend bool operator==(const Scroll&, const Scroll&) = default;
};
struct TapWidget {
    std::string name;
    friend bool operator==(const TapWidget&, const TapWidget&) = default;
};
struct WaitForWidget {
    static constexpr double kDefaultSeconds = 10.0;
    std::string name;
    double seconds = kDefaultSeconds;  // real time
    friend bool operator==(const WaitForWidget&, const WaitForWidget&) = default;
};
struct PointTile {
    std::string part;
    int i = 0;
    int j = 0;
    friend bool operator==(const PointTile&, const PointTile&) = default;
};
struct PointTexel {
    int x = 0;
    int y = 0;
    friend bool operator==(const PointTexel&, const PointTexel&) = default;
};
struct Key {
    KeyCode key = KeyCode::None;
    KeyAction action = KeyAction::Tap;
    friend bool operator==(const Key&, const Key&) = default;
};
struct Type {
    std::string text;
    friend bool operator==(const Type&, const Type&) = default;
};
struct Call {
    std::string operation;
    std::optional<std::string> argument;
    friend bool operator==(const Call&, const Call&) = default;
};
struct PickFile {
    std::optional<std::filesystem::path> path;  // none: cancel
    friend bool operator==(const PickFile&, const PickFile&) = default;
};
struct Screenshot {
    std::filesystem::path file;
    friend bool operator==(const Screenshot&, const Screenshot&) = default;
};
struct Dump {
    std::optional<std::filesystem::path> file;  // none: stdout
    friend bool operator==(const Dump&, const Dump&) = default;
};
struct Quit {
    friend bool operator==(const Quit&, const Quit&) = default;
};
}  // namespace Command

using ScriptAction = std::variant<Command::Frames, Command::Wait, Command::Press, Command::Move, Command::Release,
                                  Command::Tap, Command::Drag, Command::Scroll, Command::TapWidget,
                                  Command::WaitForWidget, Command::PointTile, Command::PointTexel, Command::Key, Command::Type,
                                  Command::Call, Command::PickFile, Command::Screenshot, Command::Dump, Command::Quit>;

struct ScriptCommand {
    int line = 0;  // 1-based, in the script's text
    ScriptAction action;
    friend bool operator==(const ScriptCommand&, const ScriptCommand&) = default;
};

struct Script {
    std::string name;  // as errors name it, usually the file's path
    std::vector<ScriptCommand> commands;
};

inline constexpr std::size_t kMaxScriptBytes = std::size_t{1} << 20;

// Bounds of a script's numbers, so that a slip of the keyboard cannot make a wait that never ends
// or a point far outside any window (frame counts are bounded by int).
inline constexpr double kMaxScriptSeconds = 24.0 * 3600.0;  // wait, wait-for-widget
inline constexpr float kMaxScriptCoordinate = 65536.0f;     // either way; windows are at most 16384 wide
inline constexpr int kMaxDragSteps = 100000;
inline constexpr float kMaxScrollNotches = 1000.0f;  // either way

// The first error found, as "name:LINE: message".
Result<Script> ParseScript(std::string_view text, std::string name);
// Reads (at most kMaxScriptBytes) and parses; errors name the file as given.
Result<Script> LoadScript(const std::filesystem::path& file);

}  // namespace Engine
