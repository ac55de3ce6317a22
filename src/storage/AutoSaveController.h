#pragma once
// Saves the cape being edited, and the character's skin, every second.

#include "core/SceneElement.h"

namespace Main::View {
class Cape;
class Character;
}

namespace Main::Controller {

class AutoSaveController : public SceneElement {
public:
    static constexpr float kPeriodSeconds = 1.0f;

    View::Cape* cape = nullptr;  // taken from the view registry at start
    View::Character* character = nullptr;  // taken from the view registry at start

    void AutoSave();

protected:
    void Start() override;
};

}  // namespace Main::Controller
