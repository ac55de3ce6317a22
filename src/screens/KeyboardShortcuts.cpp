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
    auto* events = rt.FindService<Engine::EventSystem>();
    if (events) {
        if (auto* field = dynamic_cast<Engine::InputField*>(events->selected()); field && field->isFocused()) return;
    }
    // Shortcuts on a modal layer (or above it) hear the keys; those behind it hear nothing.
    const Engine::Input& raw = rt.GetService<Engine::Input>();
    const bool onLayer = events && events->topModal() && !events->BelowModal(*this);
    const Engine::WorldInput world = raw.world();
    using Engine::KeyCode;
    // Held, or pressed this frame: a quick chord may go down and up within one frame.
    auto held = [&](KeyCode key) {
        return onLayer ? raw.GetKey(key) || raw.GetKeyDown(key) : world.GetKey(key) || world.GetKeyDown(key);
    };
    auto down = [&](KeyCode key) { return onLayer ? raw.GetKeyDown(key) && !raw.consumed(key) : world.GetKeyDown(key); };
    const bool ctrl = held(KeyCode::LeftControl) || held(KeyCode::RightControl);
    const bool shift = held(KeyCode::LeftShift) || held(KeyCode::RightShift);
    auto& registry = rt.GetService<Engine::OperationRegistry>();
    for (const Binding& binding : bindings) {
        if (!down(binding.key) || binding.ctrl != ctrl) continue;
        if (binding.shift != Shift::Either && (binding.shift == Shift::Down) != shift) continue;
        if (auto called = registry.Call(binding.operation, binding.argument); !called) {
            Engine::Log::Error("shortcut {}: {}", binding.label, called.error().message);
        }
    }
}

}  // namespace Main::View
