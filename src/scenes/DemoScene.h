#pragma once
// A small scene that shows what the window draws until the editor exists: a board of coloured
// tiles in front of the camera (click to paint), a title, an icon and a button that recolours the
// board. Load tests ask for more tiles and widgets.

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/platform/AudioClip.h"

namespace Demo {

struct Options {
    int columns = 6;
    int rows = 4;
    // Extra small labelled swatches on the right, for load tests.
    int extraWidgets = 0;
    // Played by the button; none: silent.
    std::shared_ptr<Engine::AudioClip> clickSound;
};

void Build(Engine::Runtime& runtime, const Options& options);

}  // namespace Demo
