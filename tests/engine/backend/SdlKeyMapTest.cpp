/*
 * Runs a table of SDL key pairs through KeyFromSdl, in which the keycode decides first and the
 * scancode helps out where the keycode names no engine key.
 */
#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include "engine/backend/SdlKeyMap.h"

namespace Engine {
namespace {

// Several SDL keys may share one KeyCode, such as both Enter keys, or the back key and Escape. The
// keypad 5 gives None and isn't taken for Alpha5. The second Cyrillic row gives None because
// neither its letter nor the semicolon key's place has a KeyCode.
TEST(SdlKeyMap, MapsKeysByTheirLayoutNameAndPlace) {
    const struct {
        SDL_Keycode keycode;
        SDL_Scancode scancode;
        KeyCode expected;
    } cases[] = {
        {SDLK_a, SDL_SCANCODE_A, KeyCode::A},
        {SDLK_z, SDL_SCANCODE_Z, KeyCode::Z},
        {SDLK_z, SDL_SCANCODE_Y, KeyCode::Z},  // German layout: the layout's name wins
        {SDLK_0, SDL_SCANCODE_0, KeyCode::Alpha0},
        {SDLK_7, SDL_SCANCODE_7, KeyCode::Alpha7},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, KeyCode::Escape},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KeyCode::Return},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
        {SDLK_UP, SDL_SCANCODE_UP, KeyCode::UpArrow},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, KeyCode::DownArrow},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, KeyCode::RightControl},
        {SDLK_LALT, SDL_SCANCODE_LALT, KeyCode::LeftAlt},
        {SDLK_F12, SDL_SCANCODE_F12, KeyCode::F12},
        {0x0444, SDL_SCANCODE_A, KeyCode::A},  // Cyrillic layout: the key's place decides
        {0x0436, SDL_SCANCODE_SEMICOLON, KeyCode::None},
        {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KeyCode::None},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, KeyCode::None},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, KeyCode::None},
    };
    // The expectation doesn't stop the loop, so one run reports all rows that fail, each with its
    // key name and scancode.
    for (const auto& c : cases) {
        EXPECT_EQ(KeyFromSdl(c.keycode, c.scancode), c.expected)
            << SDL_GetKeyName(c.keycode) << " / scancode " << int(c.scancode);
    }
}

}  // namespace
}  // namespace Engine
