#pragma once
// SDL's keys as KeyCodes. Keys without a KeyCode map to KeyCode::None and are ignored.

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include "engine/input/Input.h"

namespace Engine {

// By the keycode (what the keyboard layout calls the key), so 'Z' is Z on an AZERTY keyboard too.
// A letter or digit key that the layout names with a non-Latin character falls back on its
// scancode (its place on a US keyboard), so shortcuts still work on such layouts.
KeyCode KeyFromSdl(SDL_Keycode keycode, SDL_Scancode scancode);

}  // namespace Engine
