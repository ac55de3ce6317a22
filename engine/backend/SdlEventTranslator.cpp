/*
 * Each SDL event goes through one switch, which appends input events to the caller's list or
 * records window state that the caller collects afterwards. Held buttons and keys are remembered
 * between calls, so an up passes only after its down and a loss of focus can release whatever is
 * still held. SetScreen has to come before positions mean anything, because the y flip needs the
 * drawable height. HoldBackQuickReleases works on a finished event list and shares no state with
 * the translator.
 */
#include "engine/backend/SdlEventTranslator.h"

#include <utility>

#include "engine/backend/SdlKeyMap.h"

namespace Engine {

namespace {

using Kind = InputEvent::Kind;

// Left, right, middle; the extra buttons have no use here.
int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

void SdlEventTranslator::SetScreen(int drawableHeight, float dpiScale) {
    height = drawableHeight;
    // Zero, a negative scale and NaN all fail the comparison and become 1, so positions can't
    // collapse onto a point or come out mirrored.
    scale = dpiScale > 0.0f ? dpiScale : 1.0f;
}

glm::vec2 SdlEventTranslator::ToScreen(float windowX, float windowY) const {
    // The window's y is scaled before the flip because height is already in drawable pixels. With
    // height 1200 and scale 2, window point (100, 50) becomes (200, 1100).
    return {windowX * scale, static_cast<float>(height) - windowY * scale};
}

bool SdlEventTranslator::TakeResized() { return std::exchange(resized, false); }

std::vector<std::string> SdlEventTranslator::TakeDroppedFiles() { return std::exchange(dropped, {}); }

std::optional<bool> SdlEventTranslator::TakeWindowHidden() { return std::exchange(windowHidden, std::nullopt); }

void SdlEventTranslator::ReleaseAll(std::vector<InputEvent>& out) {
    bool anyButton = false;
    // The exchange stands left of the || so that it runs for every button; the other way round,
    // the first held button would short-circuit the rest and leave them marked as held.
    for (bool& held : buttonsHeld) anyButton = std::exchange(held, false) || anyButton;
    // One cancel stands for all the buttons, placed at the last known position because a focus
    // event carries none.
    if (anyButton) out.push_back(InputEvent::Pointer(Kind::PointerCancel, lastPointer));
    for (size_t key = 0; key < keysHeld.size(); ++key) {
        if (std::exchange(keysHeld[key], false)) out.push_back(InputEvent::Key(Kind::KeyUp, static_cast<KeyCode>(key)));
    }
}

void SdlEventTranslator::Translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            lastPointer = ToScreen(float(event.motion.x), float(event.motion.y));
            out.push_back(InputEvent::Pointer(Kind::PointerMove, lastPointer));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = ButtonIndex(event.button.button);
            // Leaves before -1 is used as an index into buttonsHeld.
            if (button < 0) break;
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            lastPointer = ToScreen(float(event.button.x), float(event.button.y));
            // An up without its down (pressed outside the window, or already cancelled) is dropped.
            if (!down && !buttonsHeld[size_t(button)]) break;
            buttonsHeld[size_t(button)] = down;
            out.push_back(InputEvent::Pointer(down ? Kind::PointerDown : Kind::PointerUp, lastPointer, button));
            break;
        }
        case SDL_MOUSEWHEEL: {
            glm::vec2 delta(event.wheel.preciseX, event.wheel.preciseY);
            // SDL reports reversed deltas when the system flips the scroll direction; negating
            // them gives the same sign on both settings.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            out.push_back(InputEvent::Pointer(Kind::Scroll, delta));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode key = KeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
            if (key == KeyCode::None) break;
            bool down = event.type == SDL_KEYDOWN;
            // Auto-repeat is dropped, so a key held down yields a single KeyDown.
            if (down && event.key.repeat) break;
            bool& held = keysHeld[static_cast<size_t>(key)];
            // After ReleaseAll has sent the KeyUp, the real release may still arrive; the cleared
            // flag keeps it from being sent twice.
            if (!down && !held) break;
            held = down;
            out.push_back(InputEvent::Key(down ? Kind::KeyDown : Kind::KeyUp, key));
            break;
        }
        case SDL_TEXTINPUT:
            out.push_back(InputEvent::Typed(event.text.text));
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    ReleaseAll(out);
                    break;
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    // Several of these can arrive for one change; the flag merges them into one
                    // answer from TakeResized.
                    resized = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    closing = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    windowHidden = true;
                    break;
                // Some window managers report un-minimising as maximising.
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    windowHidden = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_QUIT:
            closing = true;
            break;
        case SDL_DROPFILE:
            if (event.drop.file) dropped.emplace_back(event.drop.file);
            break;
        default:
            break;
    }
}

std::vector<InputEvent> HoldBackQuickReleases(std::vector<InputEvent>& events) {
    // Starts empty on each call, so a release whose press came in an earlier list is not held back
    // again.
    std::array<bool, Input::kButtonCount> pressed{};
    for (size_t n = 0; n < events.size(); ++n) {
        const InputEvent& event = events[n];
        bool known = event.button >= 0 && event.button < Input::kButtonCount;
        if (!known) continue;
        if (event.kind == Kind::PointerDown) {
            pressed[size_t(event.button)] = true;
        } else if (event.kind == Kind::PointerUp && pressed[size_t(event.button)]) {
            // Everything from the release on moves out, not just the release, which keeps the
            // order of events. Move, Down, Up, Move leaves Move, Down in the list and returns Up,
            // Move.
            std::vector<InputEvent> later(std::make_move_iterator(events.begin() + std::ptrdiff_t(n)),
                                          std::make_move_iterator(events.end()));
            events.resize(n);
            return later;
        }
    }
    return {};
}

}  // namespace Engine
