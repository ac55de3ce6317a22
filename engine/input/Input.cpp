/*
 * Turns queued pointer, key, text and scroll events into state that is read frame by frame. Push
 * only queues; OnFrameStart clears the one-frame flags and then hands each waiting event to Apply,
 * so an event pushed during a frame shows up at the next OnFrameStart. Button 0 doubles as the
 * single touch. Capture and consumption are kept as separate marks beside the raw state and
 * outlive the press they belong to by design of the frame order. ScriptedInput feeds the same
 * queue, so its events take the same path.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Runtime.h"

namespace Engine {

namespace {

// clang-format off
constexpr std::string_view kKeyNames[] = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Escape", "Return", "Backspace", "Delete", "Tab", "Space",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Home", "End", "PageUp", "PageDown",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Plus", "Minus",
    "LeftBracket", "RightBracket",
};
// clang-format on
static_assert(std::size(kKeyNames) == static_cast<size_t>(KeyCode::Count));

// A second spelling for a key, tried after kKeyNames. Some pick one key of a pair, as "ctrl" gives
// LeftControl, and "back" gives Escape, not Backspace.
struct Alias {
    std::string_view name;
    KeyCode key;
};
constexpr Alias kAliases[] = {
    {"esc", KeyCode::Escape},       {"back", KeyCode::Escape},      {"enter", KeyCode::Return},
    {"ctrl", KeyCode::LeftControl}, {"shift", KeyCode::LeftShift},  {"alt", KeyCode::LeftAlt},
    {"left", KeyCode::LeftArrow},   {"right", KeyCode::RightArrow}, {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because this form of std::equal would run past a shorter b. The
    // casts matter because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool ValidButton(int button) { return button >= 0 && button < Input::kButtonCount; }

// None is refused along with Count, so its slot is never set and asking for it reads as not
// pressed.
bool ValidKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }

}  // namespace

// The enum value is the index, so kKeyNames must list its names in KeyCode order; the
// static_assert checks only their number.
std::string_view KeyName(KeyCode key) {
    auto index = static_cast<size_t>(key);
    return index < std::size(kKeyNames) ? kKeyNames[index] : "None";
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    // Single characters map by distance: 'c' is 2 past 'A' and gives A + 2, '7' gives Alpha0 + 7.
    // This needs the letters and the digits to stay contiguous in KeyCode.
    if (name.size() == 1) {
        auto c = static_cast<unsigned char>(name[0]);
        if (std::isalpha(c)) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + std::toupper(c) - 'A');
        if (std::isdigit(c)) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + c - '0');
    }
    // Starts at 1 so that the name "None" gives nullopt instead of a key.
    for (size_t i = 1; i < std::size(kKeyNames); ++i) {
        if (EqualsIgnoreCase(name, kKeyNames[i])) return static_cast<KeyCode>(i);
    }
    for (const Alias& alias : kAliases) {
        if (EqualsIgnoreCase(name, alias.name)) return alias.key;
    }
    return std::nullopt;
}

Input::Input(Runtime& runtime) : runtime(runtime) {}

void Input::Push(InputEvent event) { queue.push_back(std::move(event)); }

void Input::OnFrameStart() {
    // down and up last one frame, while held stays until a release or cancel arrives.
    for (KeyState& state : buttons) state.down = state.up = false;
    for (KeyState& state : keys) state.down = state.up = false;
    anyDown = false;
    typed.clear();
    scroll = glm::vec2(0.0f);
    touchCanceled = false;
    // A touch that ended last frame is gone now.
    touchActive = buttons[0].held;

    // A captured press ends with its release, before this frame's new presses.
    if (std::none_of(buttons.begin(), buttons.end(), [](const KeyState& state) { return state.held; }))
        pressCaptured = false;
    // Runs before the queue is drained, so held still shows how the last frame ended. A consumed
    // key therefore stays consumed through the frame that reports its release, and the mark goes
    // one frame later.
    for (size_t key = 0; key < keys.size(); ++key) {
        if (!keys[key].held) consumedKeys[key] = false;
    }

    // Saved before the events because a press of button 0 moves it. With the pointer at (10, 10),
    // a press at (50, 50) and a move to (53, 50) give a delta of (3, 0), not (43, 40).
    previousPointer = pointer;
    while (!queue.empty()) {
        InputEvent event = std::move(queue.front());
        queue.pop_front();
        Apply(event);
    }
    delta = pointer - previousPointer;
}

void Input::SetCaptured(bool on) {
    modalUp = on;
    // A press under way, or released this very frame, is captured as well. Switching capture off
    // leaves pressCaptured set; OnFrameStart drops it once no button is held.
    if (on && std::any_of(buttons.begin(), buttons.end(), [](const KeyState& state) { return state.held || state.up; }))
        pressCaptured = true;
}

void Input::Consume(KeyCode key) {
    if (ValidKey(key)) consumedKeys[size_t(key)] = true;
}

bool Input::consumed(KeyCode key) const { return ValidKey(key) && consumedKeys[size_t(key)]; }

WorldInput Input::world() const { return WorldInput(*this); }

void Input::Apply(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::PointerMove:
            pointer = event.position;
            break;
        case InputEvent::Kind::PointerDown:
            if (!ValidButton(event.button)) break;
            pointer = event.position;
            // A repeated down moves the pointer but starts no second press.
            if (buttons[event.button].held) break;
            buttons[event.button].held = true;
            buttons[event.button].down = true;
            if (event.button == 0) {
                // A new press starts where it happens: no movement is reported for it.
                previousPointer = pointer;
                touchActive = true;
            }
            break;
        case InputEvent::Kind::PointerUp:
            if (!ValidButton(event.button)) break;
            pointer = event.position;
            if (!buttons[event.button].held) break;
            buttons[event.button].held = false;
            // down is left alone, so a press and release drained in the same frame report both,
            // with held already false.
            buttons[event.button].up = true;
            break;
        case InputEvent::Kind::PointerCancel:
            for (KeyState& state : buttons) {
                // A cancel ends held buttons with an ordinary up, so code watching buttons sees
                // the press finish; touchCanceled is what tells the touch apart. Keys are not
                // affected.
                if (state.held) state.up = true;
                state.held = false;
            }
            if (touchActive) touchCanceled = true;
            break;
        case InputEvent::Kind::KeyDown:
            if (!ValidKey(event.key)) break;
            if (keys[size_t(event.key)].held) break;  // auto-repeat
            keys[size_t(event.key)].held = true;
            keys[size_t(event.key)].down = true;
            anyDown = true;
            break;
        case InputEvent::Kind::KeyUp:
            if (!ValidKey(event.key) || !keys[size_t(event.key)].held) break;
            keys[size_t(event.key)].held = false;
            keys[size_t(event.key)].up = true;
            break;
        case InputEvent::Kind::Text:
            typed += event.text;
            break;
        case InputEvent::Kind::Scroll:
            // position carries the scroll amount here, and amounts add up: (0, 1) and (0, 2) in
            // one frame give (0, 3).
            scroll += event.position;
            break;
    }
}

bool Input::GetMouseButtonDown(int button) const { return ValidButton(button) && buttons[button].down; }
bool Input::GetMouseButton(int button) const { return ValidButton(button) && buttons[button].held; }
bool Input::GetMouseButtonUp(int button) const { return ValidButton(button) && buttons[button].up; }

// Names must match exactly, including case; an unknown axis reads as 0 and is no error.
float Input::GetAxis(std::string_view name) const {
    if (name == "Mouse X") return delta.x * kAxisScale;
    if (name == "Mouse Y") return delta.y * kAxisScale;
    return 0.0f;
}

Touch Input::GetTouch(int index) const {
    Touch touch;
    // Any other index, or no touch, returns a default Touch.
    if (index != 0 || !touchActive) return touch;
    touch.position = pointer;
    touch.deltaPosition = delta;
    // The order decides the phase. Cancelling also sets up, so it is tested before Ended, and a
    // tap that begins and ends within one frame reports Ended, not Began.
    if (touchCanceled) {
        touch.phase = TouchPhase::Canceled;
    } else if (buttons[0].up) {
        touch.phase = TouchPhase::Ended;
    } else if (buttons[0].down) {
        touch.phase = TouchPhase::Began;
    } else if (delta != glm::vec2(0.0f)) {
        touch.phase = TouchPhase::Moved;
    } else {
        touch.phase = TouchPhase::Stationary;
    }
    return touch;
}

bool Input::GetKeyDown(KeyCode key) const { return ValidKey(key) && keys[size_t(key)].down; }
bool Input::GetKey(KeyCode key) const { return ValidKey(key) && keys[size_t(key)].held; }
bool Input::GetKeyUp(KeyCode key) const { return ValidKey(key) && keys[size_t(key)].up; }

// Flips y against the screen height: at height 600, y = 100 becomes 500. ToTopLeft uses the same
// formula, so the two undo each other while the height is unchanged.
glm::vec2 Input::FromTopLeft(glm::vec2 topLeft) const {
    return {topLeft.x, static_cast<float>(runtime.screen().height) - topLeft.y};
}

glm::vec2 Input::ToTopLeft(glm::vec2 bottomLeft) const {
    return {bottomLeft.x, static_cast<float>(runtime.screen().height) - bottomLeft.y};
}

// ---------------------------------------------------------------------------------------------

using Kind = InputEvent::Kind;

// Remembers the place for Release and Cancel, which take none. Apply moves the pointer to the
// position in a PointerUp, so a stale one would make the pointer jump.
void ScriptedInput::Move(glm::vec2 to) {
    position = to;
    input.Push(InputEvent::Pointer(Kind::PointerMove, to));
}

// Takes effect at the next OnFrameStart. Without a frame between Press and Release, both land in
// the same frame.
void ScriptedInput::Press(glm::vec2 at, int button) {
    position = at;
    input.Push(InputEvent::Pointer(Kind::PointerDown, at, button));
}

void ScriptedInput::Release(int button) { input.Push(InputEvent::Pointer(Kind::PointerUp, position, button)); }

void ScriptedInput::Cancel() { input.Push(InputEvent::Pointer(Kind::PointerCancel, position)); }

void ScriptedInput::KeyDown(KeyCode key) { input.Push(InputEvent::Key(Kind::KeyDown, key)); }

void ScriptedInput::KeyUp(KeyCode key) { input.Push(InputEvent::Key(Kind::KeyUp, key)); }

void ScriptedInput::Type(std::string text) { input.Push(InputEvent::Typed(std::move(text))); }

// The amount travels in the event's position, where Apply reads it; the remembered pointer
// position is not changed.
void ScriptedInput::Scroll(glm::vec2 amount) { input.Push(InputEvent::Pointer(Kind::Scroll, amount)); }

}  // namespace Engine
