#pragma once
// The input state of one frame, built at the frame's input step from the events that sources (the
// SDL window, an automation script, a test) pushed since the previous frame.
//
// Pointer: the mouse, or the first finger on a touch screen, in drawable pixels with the origin at
// the bottom-left of the screen (y up), as game engines report it. Button 0 is the primary button.
// Down and Up are true only in the frame in which the change was applied; a press and a release
// pushed for the same frame report both Down and Up, and Held is false afterwards.
//
// Touches are synthesised from the primary button so that touch-screen code paths run on the
// desktop too: while the button is held (and in the frame it goes up) there is one touch at the
// pointer, with phase Began in the frame of the press, Moved when the pointer moved since the
// previous frame, Stationary otherwise, Ended in the frame of the release and Canceled when the
// pointer was cancelled (the window lost focus mid-press).
//
// Axes "Mouse X" and "Mouse Y": the pointer movement since the previous frame in pixels times
// kAxisScale (so a 10-pixel move reads 1.0); positive to the right and upwards.

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/core/Service.h"

namespace Engine {

class Runtime;

// clang-format off
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Escape,  // also the Android back key
    Return, Backspace, Delete, Tab, Space,
    LeftArrow, RightArrow, UpArrow, DownArrow, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Plus,   // the +/= key and the keypad's +
    Minus,  // the -/_ key and the keypad's -
    LeftBracket, RightBracket,  // the [ and ] keys
    Count
};
// clang-format on

// "Escape", "A", "Alpha1", "LeftShift", ... Names match case-insensitively; a single letter or digit
// ("a", "7") and the aliases "Esc", "Back", "Enter", "Ctrl", "Shift", "Alt" are accepted too.
std::string_view KeyName(KeyCode key);
std::optional<KeyCode> KeyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // pixels, bottom-left origin
    glm::vec2 deltaPosition{0.0f};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
    enum class Kind { PointerMove, PointerDown, PointerUp, PointerCancel, KeyDown, KeyUp, Text, Scroll };
    Kind kind = Kind::PointerMove;
    glm::vec2 position{0.0f};  // pointer events: bottom-left origin; Scroll: wheel delta
    int button = 0;            // pointer down/up: 0 primary, 1 secondary, 2 middle
    KeyCode key = KeyCode::None;
    std::string text;  // UTF-8, Text events

    static InputEvent Pointer(Kind kind, glm::vec2 position, int button = 0) {
        InputEvent event;
        event.kind = kind;
        event.position = position;
        event.button = button;
        return event;
    }
    static InputEvent Key(Kind kind, KeyCode key) {
        InputEvent event;
        event.kind = kind;
        event.key = key;
        return event;
    }
    static InputEvent Typed(std::string text) {
        InputEvent event;
        event.kind = Kind::Text;
        event.text = std::move(text);
        return event;
    }
};

class WorldInput;

class Input : public Service {
public:
    static constexpr float kAxisScale = 0.1f;
    static constexpr int kButtonCount = 3;

    explicit Input(Runtime& runtime);

    // Queued until the next frame's input step.
    void Push(InputEvent event);
    void OnFrameStart() override;

    // --- pointer ---
    glm::vec2 mousePosition() const { return pointer; }
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec2 mouseScrollDelta() const { return scroll; }
    float GetAxis(std::string_view name) const;  // unknown axes read 0

    // --- touches (synthesised from the primary button) ---
    int touchCount() const { return touchActive ? 1 : 0; }
    Touch GetTouch(int index) const;  // index 0 only; anything else returns a default touch

    // --- keys ---
    bool GetKeyDown(KeyCode key) const;
    bool GetKey(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool anyKeyDown() const { return anyDown; }
    const std::string& inputString() const { return typed; }  // text typed this frame, UTF-8

    // Converts between the bottom-left origin and window-style top-left coordinates.
    glm::vec2 FromTopLeft(glm::vec2 topLeft) const;
    glm::vec2 ToTopLeft(glm::vec2 bottomLeft) const;

    // --- capture by a modal layer ---
    // While a modal layer is up (the UI says so at each frame's input step) the world's view reads
    // no buttons, keys, text, scroll or movement. A press that began while captured stays captured
    // until every button is up, so nothing behind a layer that closes mid-press paints or turns.
    void SetCaptured(bool on);
    bool captured() const { return modalUp || pressCaptured; }
    // A key that a widget or layer used: it reads as up in the world's view until it is released.
    void Consume(KeyCode key);
    bool consumed(KeyCode key) const;
    // What the scene behind the UI (tools, camera, shortcuts) may read of this frame's input.
    WorldInput world() const;

private:
    struct KeyState {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    void Apply(const InputEvent& event);

    Runtime& runtime;
    std::deque<InputEvent> queue;

    glm::vec2 pointer{0.0f};
    glm::vec2 previousPointer{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 scroll{0.0f};
    std::array<KeyState, kButtonCount> buttons{};
    std::array<KeyState, static_cast<size_t>(KeyCode::Count)> keys{};
    bool anyDown = false;
    std::string typed;

    bool touchActive = false;
    bool touchCanceled = false;

    bool modalUp = false;
    bool pressCaptured = false;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> consumedKeys{};
};

// Input as the world sees it: everything while nothing captures the frame, nothing (but the
// pointer's position) while a modal layer is up; consumed keys read as up.
class WorldInput {
public:
    explicit WorldInput(const Input& input) : input(input) {}

    bool captured() const { return input.captured(); }
    glm::vec2 mousePosition() const { return input.mousePosition(); }
    bool GetMouseButtonDown(int button) const { return !captured() && input.GetMouseButtonDown(button); }
    bool GetMouseButton(int button) const { return !captured() && input.GetMouseButton(button); }
    bool GetMouseButtonUp(int button) const { return !captured() && input.GetMouseButtonUp(button); }
    glm::vec2 mouseScrollDelta() const { return captured() ? glm::vec2(0.0f) : input.mouseScrollDelta(); }
    float GetAxis(std::string_view name) const { return captured() ? 0.0f : input.GetAxis(name); }
    int touchCount() const { return captured() ? 0 : input.touchCount(); }
    Touch GetTouch(int index) const { return captured() ? Touch{} : input.GetTouch(index); }
    bool GetKeyDown(KeyCode key) const { return Reaches(key) && input.GetKeyDown(key); }
    bool GetKey(KeyCode key) const { return Reaches(key) && input.GetKey(key); }
    bool GetKeyUp(KeyCode key) const { return Reaches(key) && input.GetKeyUp(key); }
    bool anyKeyDown() const { return !captured() && input.anyKeyDown(); }
    std::string inputString() const { return captured() ? std::string() : input.inputString(); }

private:
    bool Reaches(KeyCode key) const { return !captured() && !input.consumed(key); }

    const Input& input;
};

// A source for tests and the automation script: pushes the events a person would cause.
// Positions are in pixels with the bottom-left origin, like Input's.
class ScriptedInput {
public:
    explicit ScriptedInput(Input& input) : input(input) {}

    void Move(glm::vec2 position);
    void Press(glm::vec2 position, int button = 0);  // moves there first
    void Release(int button = 0);                    // at the current position
    void Cancel();
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void Type(std::string text);
    void Scroll(glm::vec2 delta);

private:
    Input& input;
    glm::vec2 position{0.0f};
};

}  // namespace Engine
