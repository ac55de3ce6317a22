#include "screens/KeyboardShortcuts.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FilePicker.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace Main::View {

void KeyboardShortcuts::Update() {
    Engine::Runtime& rt = runtime();
    if (rt.GetService<Engine::FilePicker>().pending()) return;
    if (auto* events = rt.FindService<Engine::EventSystem>()) {
        if (auto* field = dynamic_cast<Engine::InputField*>(events->selected()); field && field->isFocused()) return;
    }
    const Engine::Input& input = rt.GetService<Engine::Input>();
    using Engine::KeyCode;
    const bool ctrl = input.GetKey(KeyCode::LeftControl) || input.GetKey(KeyCode::RightControl);
    const bool shift = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
    auto& registry = rt.GetService<Engine::OperationRegistry>();
    for (const Binding& binding : bindings) {
        if (!input.GetKeyDown(binding.key) || binding.ctrl != ctrl) continue;
        if (binding.shift != Shift::Either && (binding.shift == Shift::Down) != shift) continue;
        if (auto called = registry.Call(binding.operation, binding.argument); !called) {
            Engine::Log::Error("shortcut {}: {}", binding.label, called.error().message);
        }
    }
}

}  // namespace Main::View
