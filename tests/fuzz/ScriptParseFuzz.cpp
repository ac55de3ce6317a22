// Scripts are written by hand: any text must give either commands in line order or an error that
// names the script and a line.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/automation/Script.h"

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto script = Engine::ParseScript(text, "fuzz");
    if (!script) {
        Check(script.error().message.starts_with("fuzz:"), "error without the script's name");
        return 0;
    }
    int lines = 1;
    for (char c : text) lines += c == '\n';
    int previous = 0;
    for (const Engine::ScriptCommand& command : script->commands) {
        Check(command.line > previous && command.line <= lines, "command lines out of order or range");
        previous = command.line;
        if (const auto* drag = std::get_if<Engine::Command::Drag>(&command.action)) {
            Check(drag->steps >= 1, "drag without steps");
        }
        if (const auto* frames = std::get_if<Engine::Command::Frames>(&command.action)) {
            Check(frames->count >= 0, "negative frame count");
        }
        if (const auto* wait = std::get_if<Engine::Command::Wait>(&command.action)) {
            Check(wait->seconds >= 0.0, "negative wait");
        }
    }
    return 0;
}
