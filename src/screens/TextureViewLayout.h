#pragma once
// Where the flat texture view goes on the main screen and how far the model's picture moves to
// stay clear of it: a side panel between the model and the right column in a wide window, the
// lower part of the screen in a narrow one.

#include <glm/vec2.hpp>

#include "engine/core/Rect.h"

namespace Main::View {

struct TextureViewPlacement {
    Engine::Rect panel;           // canvas units, bottom-left origin
    glm::vec2 lensShift{0.0f};    // for the model's camera (Camera::lensShift)
    bool narrow = false;
};

// Windows narrower than this (in screen pixels) put the view under the model.
inline constexpr float kNarrowWindow = 900.0f;

// `canvas` is the main screen's size in canvas units, `screenWidth` the window's in pixels.
TextureViewPlacement PlaceTextureView(glm::vec2 canvas, float screenWidth);

}  // namespace Main::View
