#pragma once
// What Escape (the Android back key) does while this panel is the top-most one that has an escape
// action: usually the panel's Cancel or Close. The event system runs the top-most enabled one at
// or above the top modal layer when Escape goes down, and the key is then used up: the world sees
// no Escape until it is released. With none up, Escape reaches the world.

#include <functional>
#include <utility>

#include "engine/core/Component.h"

namespace Engine {

class EscapeAction : public Component {
public:
    EscapeAction() = default;
    explicit EscapeAction(std::function<void()> run) : action(std::move(run)) {}

    std::function<void()> action;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
