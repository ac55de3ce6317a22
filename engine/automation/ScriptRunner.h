#pragma once
// Plays an automation script (see Script.h) against a running app, a frame at a time. The app
// keeps its own frame loop and calls, for every frame:
//
//   runner.BeforeFrame();   runtime.Step(dt);   runner.AfterFrame();   present
//
// Each input command (press, move, release, tap, drag, scroll, key, type, point-tile,
// tap-widget) pushes its events for one frame and lets that frame run before the next command,
// so two commands never fold into one frame; tap, key tap and drag take one frame per event.
// The other commands (call, dump, a pick-file answer, quit) run between frames without using
// one. While wait-for-widget waits, each frame also gives other threads a millisecond of real
// time, so that a fast headless loop does not race ahead of background work. After an error nothing more runs; the
// error names the script and line.
//
// press and tap without coordinates, and release, act where the script last put the pointer
// (before it has, where Input has it), so a real mouse over the window does not shift them.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/automation/AutomationHost.h"
#include "engine/automation/Script.h"
#include "engine/core/Result.h"

namespace Engine {

class Runtime;
class Input;
class SettingsStore;

class ScriptRunner {
public:
    // How long pick-file waits, in app time, for a file picker to open.
    static constexpr double kPickTimeoutSeconds = 10.0;

    ScriptRunner(Runtime& runtime, Script script, AutomationHost& host, const SettingsStore* store = nullptr);

    // Before each runtime.Step: runs commands until one needs frames to pass. Events pushed here
    // are applied at the coming frame's input step.
    void BeforeFrame();
    // After each runtime.Step, before the frame is presented: takes pending screenshots.
    void AfterFrame();

    bool finished() const { return done; }  // every command ran (or quit, or an error)
    bool quitRequested() const { return quit; }
    const std::optional<Error>& error() const { return failure; }
    // The line of the command running or last run; 0 before the first.
    int currentLine() const { return line; }
    const Script& script() const { return commands; }

private:
    enum class Progress { NeedsFrame, Done };
    using Outcome = Result<Progress>;

    Outcome Run(const Command::Frames& command);
    Outcome Run(const Command::Wait& command);
    Outcome Run(const Command::Press& command);
    Outcome Run(const Command::Move& command);
    Outcome Run(const Command::Release& command);
    Outcome Run(const Command::Tap& command);
    Outcome Run(const Command::Drag& command);
    Outcome Run(const Command::Scroll& command);
    Outcome Run(const Command::TapWidget& command);
    Outcome Run(const Command::WaitForWidget& command);
    Outcome Run(const Command::PointTile& command);
    Outcome Run(const Command::PointTexel& command);
    Outcome Run(const Command::Key& command);
    Outcome Run(const Command::Type& command);
    Outcome Run(const Command::Call& command);
    Outcome Run(const Command::PickFile& command);
    Outcome Run(const Command::Screenshot& command);
    Outcome Run(const Command::Dump& command);
    Outcome Run(const Command::Quit& command);

    template <typename Where>
    Outcome TapSteps(Where where);

    // Pointer events at a bottom-left position, remembered as where the script left the pointer.
    void PointerDown(glm::vec2 at, int button = 0);
    void PointerUp(int button = 0);
    void PointerMove(glm::vec2 to);
    glm::vec2 Pointer() const;
    glm::vec2 FromTopLeft(glm::vec2 topLeft) const;
    bool OnScreen(glm::vec2 bottomLeft) const;

    Result<glm::vec2> WidgetCentre(const std::string& name) const;
    Result<glm::vec2> TileOnScreen(const Command::PointTile& command);
    Result<void> TakeScreenshot(const std::filesystem::path& file);
    Result<void> WriteDump(const std::optional<std::filesystem::path>& file);
    void Fail(const Error& error);

    Runtime& runtime;
    Input& input;
    Script commands;
    AutomationHost& host;
    const SettingsStore* store;

    size_t next = 0;                                  // the command running, or the next to start
    bool running = false;                             // commands[next] has started
    int64_t step = 0;                                 // frames it has asked for so far
    double startTime = 0.0;                           // app time when it started
    std::chrono::steady_clock::time_point realStart;  // real time when it started
    std::optional<glm::vec2> pointer;                 // where the script last put the pointer (bottom-left)
    std::optional<std::filesystem::path> pendingScreenshot;

    bool done = false;
    bool quit = false;
    std::optional<Error> failure;
    int line = 0;
};

}  // namespace Engine
