#pragma once
// A round toolbar button whose ring shows, by its colour, whether the button is marked.

#include "core/SceneElement.h"
#include "engine/gfx/Color.h"

namespace Engine {
class Image;
}

namespace Main::View {

class CircleButton : public SceneElement {
public:
    Engine::Image* selectorRing = nullptr;  // authored: the ring drawn around the button
    Engine::Color selectColor;              // authored: the ring while marked
    Engine::Color defultColorColor;         // authored: the ring while not marked
    bool isMarked = false;

    void MarkSelected();
    void MarkDeselected();
};

}  // namespace Main::View
