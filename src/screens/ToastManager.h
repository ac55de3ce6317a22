#pragma once
// Short messages that show for one second and vanish by themselves. Every toast is a new copy of
// the template at the same place; toasts are neither queued nor limited, so messages started
// within one second overlap. Any fade comes from the template. Reached from anywhere through
// Instance(runtime): the first toast manager to come to life stays the one.

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace Engine {
class Runtime;
class SceneObject;
class Transform;
}  // namespace Engine

class ToastManager : public Engine::Component {
public:
    // A toast template: builds one toast under `parent` and returns it. The toast has a
    // RectTransform and an active Text in itself or among its children.
    using ToastTemplate = std::function<Engine::SceneObject&(Engine::Runtime&, Engine::Transform* parent)>;

    static constexpr float kLifeSeconds = 1.0f;

    static ToastManager* Instance(Engine::Runtime& runtime);

    glm::vec2 DestinationPos{0.0f, 300.0f};   // relative to the toast's anchor
    ToastTemplate tostObject;                 // authored
    Engine::Transform* tostParent = nullptr;  // authored

    void ShowTost(const std::string& data);
    void ShowNoInternetToast();
    void ShowDataLoading();

protected:
    void Awake() override;
    // The debug key T shows the no-connection toast.
    void Update() override;
};
