#pragma once
// One colour theme of the screens, filled in the screen design: the panel colour and the widgets
// that take the theme's colours.

#include <vector>

#include "engine/gfx/Color.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace KorvelSdk {

class ThemeDataKv {
public:
    Engine::Color MainPanelColor;
    std::vector<Engine::Image*> allImages;
    // The rounded-shape images; the engine draws them as images too.
    std::vector<Engine::Image*> allProceduralImages;
    std::vector<Engine::Text*> allText;
};

}  // namespace KorvelSdk
