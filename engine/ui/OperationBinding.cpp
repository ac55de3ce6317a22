/*
 * Adds a click listener that calls the registry by name and logs a failed result.
 */
#include "engine/ui/OperationBinding.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace Engine {

void BindOperation(Button& button, OperationRegistry& registry, std::string name, OperationArgument argument) {
    WeakRef<Button> source(&button);
    // The registry is captured by reference and must outlive the listener; the button is held
    // weakly, so the log can fall back to "?".
    button.onClick.AddListener([&registry, source, name = std::move(name), argument = std::move(argument)] {
        auto result = registry.Call(name, argument);
        if (!result) {
            Log::Error("button {}: {}", source ? source->gameObject().name : std::string("?"), result.error().message);
        }
    });
}

}  // namespace Engine
