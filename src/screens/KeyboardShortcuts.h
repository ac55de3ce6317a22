#pragma once
// Keyboard shortcuts of the editor: each key (with Ctrl and Shift as given) runs a named
// operation, the same one its button runs. Nothing fires while a text field has the keyboard or a
// file pick is open.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/OperationRegistry.h"
#include "engine/input/Input.h"

namespace Main::View {

class KeyboardShortcuts : public Engine::Component {
public:
    enum class Shift { Up, Down, Either };
    struct Binding {
        Engine::KeyCode key = Engine::KeyCode::None;
        bool ctrl = false;
        Shift shift = Shift::Up;
        std::string operation;
        Engine::OperationArgument argument = {};
        std::string label;  // as the tutorial shows it, e.g. "Ctrl+Z"
    };

    std::vector<Binding> bindings;  // authored

protected:
    void Update() override;
};

}  // namespace Main::View
