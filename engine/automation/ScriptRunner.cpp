/*
 * Turns parsed script commands into input events, host calls and output files, a frame at a time.
 * BeforeFrame starts or resumes the current command through the Run overload for its type. A Run
 * answers NeedsFrame to be called again before the next frame, Done to let the next command start
 * in the same call, or an error that ends the script. Since a Run can be entered many times, the
 * stages of a command are told apart by the shared step counter and start times. AfterFrame has to
 * follow the step, because it carries out a requested screenshot.
 */
#include "engine/automation/ScriptRunner.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <thread>

#include "engine/automation/StateDump.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/FilePicker.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

using Kind = InputEvent::Kind;

// Every canvas above it is enabled, and there is one: a disabled canvas hides what is below it.
bool UnderEnabledCanvas(const EventSystem& events, const SceneObject& object) {
    bool under = false;
    // The walk begins at the object itself and goes up to the root, so one disabled canvas at any
    // height decides the answer, however many enabled ones lie below it.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const UiParts* parts = events.PartsOf(t->gameObject());
        if (!parts || !parts->canvas) continue;
        if (!parts->canvas->enabled()) return false;
        under = true;
    }
    return under;
}

}  // namespace

// Only the script is taken over. The runtime, the host and the store (which may be null) are
// referred to, so they must outlive the runner.
ScriptRunner::ScriptRunner(Runtime& runtime, Script script, AutomationHost& host, const SettingsStore* store)
    : runtime(runtime), input(runtime.GetService<Input>()), commands(std::move(script)), host(host), store(store) {}

void ScriptRunner::BeforeFrame() {
    while (!done) {
        if (!running) {
            // An empty script ends here on the first call. Otherwise the end is noticed in the
            // same call in which the last command reports Done.
            if (next >= commands.commands.size()) {
                done = true;
                return;
            }
            // Reset once per command, not on each resumption: step and both start times must
            // survive the frames a command waits for.
            running = true;
            step = 0;
            startTime = runtime.time().time;
            realStart = std::chrono::steady_clock::now();
            // Kept until another command starts, so a capture that fails in AfterFrame is still
            // reported with the line of its screenshot command.
            line = commands.commands[next].line;
        }
        Outcome outcome =
            std::visit([this](const auto& command) { return Run(command); }, commands.commands[next].action);
        if (!outcome) {
            Fail(outcome.error());
            return;
        }
        // Quit sets done from inside its Run; leaving here keeps the commands after it from
        // starting.
        if (done) return;
        if (*outcome == Progress::NeedsFrame) {
            // Counted after the Run, so a command sees step 0 on its first call and 1 once its
            // first frame has passed.
            ++step;
            return;
        }
        running = false;
        ++next;
    }
}

void ScriptRunner::AfterFrame() {
    if (!pendingScreenshot) return;
    // The request is cleared before the capture, so a failed one is not repeated. Moving the path
    // out leaves the optional engaged, hence the reset.
    std::filesystem::path file = std::move(*pendingScreenshot);
    pendingScreenshot.reset();
    if (auto taken = TakeScreenshot(file); !taken) Fail(taken.error());
}

void ScriptRunner::Fail(const Error& error) {
    failure = MakeError(commands.name + ":" + std::to_string(line) + ": " + error.message);
    done = true;
}

// ---------------------------------------------------------------------------------------------
// Pointer

glm::vec2 ScriptRunner::FromTopLeft(glm::vec2 topLeft) const { return input.FromTopLeft(topLeft); }

glm::vec2 ScriptRunner::Pointer() const { return pointer.value_or(input.mousePosition()); }

bool ScriptRunner::OnScreen(glm::vec2 bottomLeft) const {
    // The size is read at each call, so a screen resized during the script is judged by its
    // present size.
    const Screen& screen = runtime.screen();
    return Rect(0.0f, 0.0f, float(screen.width), float(screen.height)).Contains(bottomLeft);
}

void ScriptRunner::PointerDown(glm::vec2 at, int button) {
    pointer = at;
    input.Push(InputEvent::Pointer(Kind::PointerDown, at, button));
}

// The remembered position stays, so a later press without coordinates lands on the same spot.
void ScriptRunner::PointerUp(int button) { input.Push(InputEvent::Pointer(Kind::PointerUp, Pointer(), button)); }

void ScriptRunner::PointerMove(glm::vec2 to) {
    pointer = to;
    input.Push(InputEvent::Pointer(Kind::PointerMove, to));
}

// ---------------------------------------------------------------------------------------------
// Commands; step counts the frames a command has asked for before this call.

ScriptRunner::Outcome ScriptRunner::Run(const Command::Frames& command) {
    // With a count of 3, the calls at steps 0, 1 and 2 ask for a frame and the one at step 3 is
    // done; a count of 0 uses no frame.
    return step < command.count ? Progress::NeedsFrame : Progress::Done;
}

ScriptRunner::Outcome ScriptRunner::Run(const Command::Wait& command) {
    // Measured from the start, not summed per frame: a wait of 2 begun at app time 5 ends on the
    // first call at which HasReached accepts 7.
    return HasReached(runtime.time().time, startTime + command.seconds) ? Progress::Done : Progress::NeedsFrame;
}

ScriptRunner::Outcome ScriptRunner::Run(const Command::Press& command) {
    // The call after the event's frame only ends the command; the next command then starts in that
    // same BeforeFrame.
    if (step > 0) return Progress::Done;
    PointerDown(command.at ? FromTopLeft(*command.at) : Pointer());
    return Progress::NeedsFrame;
}

ScriptRunner::Outcome ScriptRunner::Run(const Command::Move& command) {
    if (step > 0) return Progress::Done;
    PointerMove(FromTopLeft(command.to));
    return Progress::NeedsFrame;
}

ScriptRunner::Outcome ScriptRunner::Run(const Command::Release&) {
    if (step > 0) return Progress::Done;
    PointerUp();
    return Progress::NeedsFrame;
}

// Press where the first step finds, release on the next.
template <typename Where>
ScriptRunner::Outcome ScriptRunner::TapSteps(Where where) {
    // The place is looked up at step 0 only, so the release goes where the press went even if a
    // widget has moved since. If the lookup fails, nothing has been pushed and no button is left
    // down.
    if (step == 0) {
        auto at = where();
        if (!at) return at.error();
        PointerDown(*at);
    } else if (step == 1) {
        PointerUp();
    } else {
        return Progress::Done;
    }
    return Progress::NeedsFrame;
}

ScriptRunner::Outcome ScriptRunner::Run(const Command::Tap& command) {
    // The return type is spelled out because TapSteps tests the answer and may ask it for an
    // error, which a bare glm::vec2 cannot give.
    return TapSteps([&]() -> Result<glm::vec2> { return command.at ? FromTopLeft(*command.at) : Pointer(); });
}

ScriptRunner::Outcome ScriptRunner::Run(const Command::Drag& command) {
    // From (0, 0) to (100, 50) in 4 steps: press at step 0, moves to (25, 12.5), (50, 25), (75,
    // 37.5) and (100, 50) at steps 1 to 4, release at step 5, so six frames in all.
    if (step == 0) {
        PointerDown(FromTopLeft(command.from), command.button);
    } else if (step <= command.steps) {
        // The last move lands exactly on the end, whatever the rounding of the ones before.
        float t = float(step) / float(command.steps);
        glm::vec2 at = step == command.steps ? command.to : command.from + (command.to - command.from) * t;
        PointerMove(FromTopLeft(at));
    } else if (step == command.steps + 1) {
        PointerUp(command.button);
    } else {
        return Progress::Done;
    }
    return Progress::NeedsFrame;
}

ScriptRunner::Outcome ScriptRunner::Run(const Command::Scroll& command) {
    if (step > 0) return Progress::Done;
    // The vector holds the notches in y, not a place, so the remembered pointer is left alone.
    input.Push(InputEvent::Pointer(Kind::Scroll, {0.0f, command.notches}));
    return Progress::NeedsFrame;
}

ScriptRunner::Outcome ScriptRunner::Run(const Command::TapWidget& command) {
    // Looks once and fails at once; a widget that is still to appear needs a wait-for-widget
    // before the tap.
    return TapSteps([&] { return WidgetCentre(command.name); });
}

ScriptRunner::Outcome ScriptRunner::Run(const Command::WaitForWidget& command) {
    // Any error, off screen included, counts as not there yet. This test comes before the time
    // limit, so a widget already visible passes even with a limit of 0 and costs no frame.
    if (WidgetCentre(command.name)) return Progress::Done;
    if (std::chrono::steady_clock::now() - realStart > std::chrono::duration<double>(command.seconds)) {
        char seconds[32];
        // %g gives "10" where std::to_string would give "10.000000".
        std::snprintf(seconds, sizeof seconds, "%g", command.seconds);
        return MakeError("no visible widget named '" + command.name + "' after " + seconds + " s");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return Progress::NeedsFrame;
}

ScriptRunner::Outcome ScriptRunner::Run(const Command::PointTile& command) {
    if (step > 0) return Progress::Done;
    auto at = TileOnScreen(command);
    if (!at) return at.error();
    PointerMove(*at);
    return Progress::NeedsFrame;
}

ScriptRunner::Outcome ScriptRunner::Run(const Command::PointTexel& command) {
    if (step > 0) return Progress::Done;
    auto at = host.TexelOnScreen(command.x, command.y);
    if (!at) return at.error();
    // The host's answer is used unconverted, so it has to be in bottom-left coordinates like every
    // position given to PointerMove.
    if (!OnScreen(*at)) return MakeError("texel " + std::to_string(command.x) + ", " + std::to_string(command.y) +
                                         " is off screen");
    PointerMove(*at);
    return Progress::NeedsFrame;
}

ScriptRunner::Outcome ScriptRunner::Run(const Command::Key& command) {
    // A tap goes down at step 0, up at step 1 and is done at step 2; a lone down or up acts at
    // step 0 and is done at step 1.
    bool down = step == 0 && command.action != KeyAction::Up;
    bool up = command.action == KeyAction::Up ? step == 0 : command.action == KeyAction::Tap && step == 1;
    if (down) input.Push(InputEvent::Key(Kind::KeyDown, command.key));
    if (up) input.Push(InputEvent::Key(Kind::KeyUp, command.key));
    return down || up ? Progress::NeedsFrame : Progress::Done;
}

ScriptRunner::Outcome ScriptRunner::Run(const Command::Type& command) {
    if (step > 0) return Progress::Done;
    // The whole text is one event, so it takes one frame whatever its length.
    input.Push(InputEvent::Typed(command.text));
    return Progress::NeedsFrame;
}

ScriptRunner::Outcome ScriptRunner::Run(const Command::Call& command) {
    // No test of step is needed: this never asks for a frame, so it is entered once per command.
    OperationRegistry& registry = runtime.GetService<OperationRegistry>();
    auto called = command.argument ? registry.CallWithText(command.operation, *command.argument)
                                   : registry.Call(command.operation);
    if (!called) return called.error();
    return Progress::Done;
}

ScriptRunner::Outcome ScriptRunner::Run(const Command::PickFile& command) {
    FilePicker& picker = runtime.GetService<FilePicker>();
    // Tested before the timeout, so a picker that opens at the last moment is still answered.
    if (picker.pending()) {
        std::optional<std::filesystem::path> answer;
        if (command.path) {
            std::error_code error;
            // Resolved against the current directory now, so the answer does not depend on a later
            // change of it. Without a path the answer stays empty, which means cancel.
            answer = std::filesystem::absolute(*command.path, error);
            if (error) return MakeError("cannot resolve " + command.path->string() + ": " + error.message());
        }
        picker.Answer(std::move(answer));
        return Progress::Done;
    }
    if (HasReached(runtime.time().time, startTime + kPickTimeoutSeconds)) return MakeError("no file picker opened");
    return Progress::NeedsFrame;
}

ScriptRunner::Outcome ScriptRunner::Run(const Command::Screenshot& command) {
    if (step > 0) return Progress::Done;
    // Only a request. AfterFrame writes the file before the next command can start, so later
    // commands run only if that succeeded.
    pendingScreenshot = command.file;
    return Progress::NeedsFrame;
}

ScriptRunner::Outcome ScriptRunner::Run(const Command::Dump& command) {
    if (auto written = WriteDump(command.file); !written) return written.error();
    return Progress::Done;
}

ScriptRunner::Outcome ScriptRunner::Run(const Command::Quit&) {
    // Kept apart from done so that the app can tell a script that asked to stop from one that
    // merely ran out.
    quit = true;
    done = true;
    return Progress::Done;
}

// ---------------------------------------------------------------------------------------------
// Lookups and output

Result<glm::vec2> ScriptRunner::WidgetCentre(const std::string& name) const {
    Error none = MakeError("no visible widget named '" + name + "'");
    // Every canvas creates the event system, so without one there is nothing to tap.
    EventSystem* events = runtime.FindService<EventSystem>();
    if (!events) return none;
    // Screen rectangles are read below, and a call run earlier in this same BeforeFrame may have
    // changed the UI with no frame in between.
    events->UpdateLayout();
    for (const RectTransform* rect : runtime.FindObjectsOfType<RectTransform>()) {
        const SceneObject& object = rect->gameObject();
        // With several widgets of one name, the first visible one found decides, even if it turns
        // out to be off screen.
        if (object.name != name || !UnderEnabledCanvas(*events, object)) continue;
        glm::vec2 centre = rect->GetScreenRect().center();
        if (!OnScreen(centre)) return MakeError("widget '" + name + "' is off screen");
        return centre;
    }
    return none;
}

Result<glm::vec2> ScriptRunner::TileOnScreen(const Command::PointTile& command) {
    auto centre = host.TileCenter(command.part, command.i, command.j);
    if (!centre) return centre.error();
    Camera* camera = Camera::Main(runtime);
    if (!camera) return MakeError("no main camera");
    glm::vec3 screen = camera->WorldToScreenPoint(*centre);
    std::string tile =
        "tile " + command.part + " [" + std::to_string(command.i) + ", " + std::to_string(command.j) + "]";
    // Depth is tested before the position, because a point behind the camera can still project to
    // coordinates inside the screen.
    if (screen.z <= 0.0f) return MakeError(tile + " is behind the camera");
    if (!OnScreen(glm::vec2(screen))) return MakeError(tile + " is off screen");
    return glm::vec2(screen);
}

Result<void> ScriptRunner::TakeScreenshot(const std::filesystem::path& file) {
    auto frame = host.CaptureFrame();
    if (!frame) return frame.error();
    return WritePngFile(file, *frame);
}

Result<void> ScriptRunner::WriteDump(const std::optional<std::filesystem::path>& file) {
    nlohmann::json state = CollectState(runtime, store);
    host.AddToDump(state);
    // Texts come from users and files; a stray byte must not end the run.
    std::string text = state.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!file) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        // Flushed so that a program reading the output through a pipe gets the dump while the app
        // is still running.
        std::fflush(stdout);
        return {};
    }
    if (auto made = CreateParentFolders(*file); !made) return made;
    return WriteFileAtomic(*file, std::string_view(text));
}

}  // namespace Engine
