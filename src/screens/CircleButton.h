#pragma once
// A round toolbar button with a selection ring that can be marked.

#include "engine/core/Component.h"

namespace Engine {
class SceneObject;
}

namespace Main::View {

class CircleButton : public Engine::Component {
public:
    Engine::SceneObject* ring = nullptr;  // authored: shown while the button is marked

    void Mark(bool marked);
    bool marked() const;
};

}  // namespace Main::View
