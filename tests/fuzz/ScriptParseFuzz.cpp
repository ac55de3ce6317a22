// Scripts are written by hand: any text must give either commands in line order or an error that
// names the script and a line.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/automation/Script.h"

namespace {

// Prints the broken rule before aborting, so the fuzzer's report says which one failed.
void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Both signs are limited through fabs. A NaN fails either comparison, so it counts as out of
// bounds.
bool InBounds(glm::vec2 point) {
    return std::fabs(point.x) <= Engine::kMaxScriptCoordinate && std::fabs(point.y) <= Engine::kMaxScriptCoordinate;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The name given here must open each error message, as checked below.
    auto script = Engine::ParseScript(text, "fuzz");
    if (!script) {
        Check(script.error().message.starts_with("fuzz:"), "error without the script's name");
        return 0;
    }
    // Text without a newline is one line, so "a\nb" gives 2, the highest line number a command may
    // carry.
    int lines = 1;
    for (char c : text) lines += c == '\n';
    // Starting at 0 with a strict comparison means that line numbers begin at 1 and that no two
    // commands share a line.
    int previous = 0;
    for (const Engine::ScriptCommand& command : script->commands) {
        Check(command.line > previous && command.line <= lines, "command lines out of order or range");
        previous = command.line;
        // get_if gives null for another kind of command, so each block below judges its own kind
        // only.
        if (const auto* drag = std::get_if<Engine::Command::Drag>(&command.action)) {
            Check(drag->steps >= 1, "drag without steps");
        }
        if (const auto* frames = std::get_if<Engine::Command::Frames>(&command.action)) {
            Check(frames->count >= 0, "negative frame count");
        }
        // A plain wait may be zero, while the widget wait below must be above it. NaN fails both.
        if (const auto* wait = std::get_if<Engine::Command::Wait>(&command.action)) {
            Check(wait->seconds >= 0.0 && wait->seconds <= Engine::kMaxScriptSeconds, "wait out of bounds");
        }
        if (const auto* widget = std::get_if<Engine::Command::WaitForWidget>(&command.action)) {
            Check(widget->seconds > 0.0 && widget->seconds <= Engine::kMaxScriptSeconds, "widget wait out of bounds");
        }
        // The lower limit on steps was checked above; this adds the upper one and both end points.
        if (const auto* drag = std::get_if<Engine::Command::Drag>(&command.action)) {
            Check(drag->steps <= Engine::kMaxDragSteps && InBounds(drag->from) && InBounds(drag->to),
                  "drag out of bounds");
        }
        if (const auto* move = std::get_if<Engine::Command::Move>(&command.action)) {
            Check(InBounds(move->to), "move out of bounds");
        }
        if (const auto* scroll = std::get_if<Engine::Command::Scroll>(&command.action)) {
            Check(std::fabs(scroll->notches) <= Engine::kMaxScrollNotches, "scroll out of bounds");
        }
        // C file calls stop at the first NUL, so a path holding one would name a different file. A
        // dump without a file passes.
        if (const auto* dump = std::get_if<Engine::Command::Dump>(&command.action)) {
            Check(!dump->file || dump->file->string().find('\0') == std::string::npos, "NUL in a dump path");
        }
        if (const auto* shot = std::get_if<Engine::Command::Screenshot>(&command.action)) {
            Check(shot->file.string().find('\0') == std::string::npos, "NUL in a screenshot path");
        }
        if (const auto* pick = std::get_if<Engine::Command::PickFile>(&command.action)) {
            Check(!pick->path || pick->path->string().find('\0') == std::string::npos, "NUL in a picked path");
        }
    }
    return 0;
}
