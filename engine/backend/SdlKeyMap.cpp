/*
 * Finds the KeyCode in three steps, the first match winning: letters and digits by arithmetic on
 * the keycode, other keys by a table search, and lastly the key's physical place when its
 * character lies outside ASCII. No state is kept, so the result depends on the two arguments
 * alone.
 */
#include "engine/backend/SdlKeyMap.h"

#include <array>
#include <utility>

namespace Engine {

namespace {

// Relies on KeyCode listing its letters, and its digits, consecutively and in order; KeyCode::A
// plus 2 has to be C.
KeyCode Offset(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

// clang-format off
constexpr std::array<std::pair<SDL_Keycode, KeyCode>, 43> kNamedKeys{{
    {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape},
    {SDLK_RETURN, KeyCode::Return}, {SDLK_RETURN2, KeyCode::Return}, {SDLK_KP_ENTER, KeyCode::Return},
    {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_DELETE, KeyCode::Delete},
    {SDLK_TAB, KeyCode::Tab}, {SDLK_SPACE, KeyCode::Space},
    {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_UP, KeyCode::UpArrow}, {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_HOME, KeyCode::Home}, {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp}, {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LALT, KeyCode::LeftAlt}, {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_F1, KeyCode::F1}, {SDLK_F2, KeyCode::F2}, {SDLK_F3, KeyCode::F3}, {SDLK_F4, KeyCode::F4},
    {SDLK_F5, KeyCode::F5}, {SDLK_F6, KeyCode::F6}, {SDLK_F7, KeyCode::F7}, {SDLK_F8, KeyCode::F8},
    {SDLK_F9, KeyCode::F9}, {SDLK_F10, KeyCode::F10}, {SDLK_F11, KeyCode::F11}, {SDLK_F12, KeyCode::F12},
    {SDLK_MODE, KeyCode::RightAlt},  // AltGr on some layouts
    {SDLK_EQUALS, KeyCode::Plus}, {SDLK_PLUS, KeyCode::Plus}, {SDLK_KP_PLUS, KeyCode::Plus},
    {SDLK_MINUS, KeyCode::Minus}, {SDLK_KP_MINUS, KeyCode::Minus},
    {SDLK_LEFTBRACKET, KeyCode::LeftBracket}, {SDLK_RIGHTBRACKET, KeyCode::RightBracket},
}};
// clang-format on

}  // namespace

KeyCode KeyFromSdl(SDL_Keycode keycode, SDL_Scancode scancode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) return Offset(KeyCode::A, keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9) return Offset(KeyCode::Alpha0, keycode - SDLK_0);
    for (const auto& [sdl, key] : kNamedKeys) {
        if (sdl == keycode) return key;
    }
    // Printable keys the layout names with other characters: the key's place decides.
    if (keycode > 0x7F && !(keycode & SDLK_SCANCODE_MASK)) {
        // Keycodes with the mask bit are the ones SDL derives from scancodes for keys without a
        // character, so they don't get here. A Cyrillic ф (0x444) sits on the A key and gives
        // KeyCode::A.
        if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
            return Offset(KeyCode::A, scancode - SDL_SCANCODE_A);
        }
        // SDL's scancodes run from 1 to 9 with 0 after them, unlike the keycodes, so 0 needs its
        // own test.
        if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
            return Offset(KeyCode::Alpha1, scancode - SDL_SCANCODE_1);
        }
        if (scancode == SDL_SCANCODE_0) return KeyCode::Alpha0;
    }
    // ASCII characters missing from the table, such as '&', end here too, since the key's place
    // counts only above 0x7F.
    return KeyCode::None;
}

}  // namespace Engine
