#pragma once
// A node of a scene: name, tag, layer, active flag, a transform and the components it owns.
// Objects are created and destroyed through the Runtime and owned by their scene.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakRef.h"

namespace Engine {

class Runtime;
class Scene;

class SceneObject : public Object {
public:
    SceneObject(Runtime& runtime, std::string name);
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31, for layer masks

    Transform& transform() { return transformNode; }
    const Transform& transform() const { return transformNode; }
    Runtime& runtime() const { return *owner; }
    Scene* scene() const { return ownerScene; }
    bool CompareTag(const std::string& value) const { return tag == value; }

    bool activeSelf() const { return active; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Switching the flag delivers Awake/OnEnable/OnDisable to the whole subtree as its state
    // in the hierarchy changes.
    void SetActive(bool value);

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& component : components) {
            if (component->destroyed) continue;
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& component : components) {
            if (component->destroyed) continue;
            if (auto* match = dynamic_cast<T*>(component.get())) result.push_back(match);
        }
        return result;
    }

    // This object and its descendants, depth first, parents before children, children in order.
    // Without includeInactive, objects inactive in the hierarchy are left out.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        CollectInChildren<T>(result, includeInactive);
        return result;
    }

    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transformNode; t; t = t->parent()) {
            if (auto* match = t->gameObject().GetComponent<T>()) return match;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& allComponents() const { return components; }

private:
    friend class Runtime;
    friend class Transform;

    void Attach(std::unique_ptr<Component> component);
    void ParentChanged();

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy) return;
        for (T* match : GetComponents<T>()) out.push_back(match);
        for (const Transform* child : transformNode.children()) {
            child->gameObject().CollectInChildren<T>(out, includeInactive);
        }
    }

    Runtime* owner;
    Scene* ownerScene = nullptr;
    Transform transformNode;
    std::vector<std::unique_ptr<Component>> components;
    bool active = true;
    bool activeInHierarchy = true;
    bool destroyed = false;
};

}  // namespace Engine
