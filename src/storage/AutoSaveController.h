#pragma once
// Saves the cape being edited every second.

#include "core/SceneElement.h"

namespace Main::View {
class Cape;
}

namespace Main::Controller {

class AutoSaveController : public SceneElement {
public:
    static constexpr float kPeriodSeconds = 1.0f;

    View::Cape* cape = nullptr;  // taken from the view registry at start

    void AutoSave();

protected:
    void Start() override;
};

}  // namespace Main::Controller
