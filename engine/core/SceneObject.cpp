/*
 * Passes changes of active flag, parent and components on to the runtime, which handles their
 * lifecycle effects.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Runtime.h"

namespace Engine {

SceneObject::SceneObject(Runtime& runtime, std::string objectName)
    : name(std::move(objectName)), owner(&runtime), transformNode(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool value) {
    if (active == value) return;
    active = value;
    owner->RefreshActivation(*this);
}

void SceneObject::ParentChanged() {
    Transform* parent = transformNode.parent();
    // A detached object keeps its scene; one without a scene yet has nothing to move.
    if (parent && parent->gameObject().ownerScene != ownerScene && ownerScene) {
        owner->MoveSubtree(*this, *parent->gameObject().ownerScene);
    }
    owner->RefreshActivation(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    // Owner and list entry come first, since the runtime may wake the component at once.
    added.owner = this;
    components.push_back(std::move(component));
    owner->OnComponentAttached(added);
}

}  // namespace Engine
