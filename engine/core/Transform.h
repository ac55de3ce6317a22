#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
//
// Frame: x right, y up, z forward (a camera looks along its local +z). Euler angles are in degrees
// and apply z first, then x, then y (about the parent's axes), so yaw (y) comes after pitch (x);
// read back they lie in [0, 360).

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class SceneObject;
class Runtime;

// Told when the world pose of a transform (or of one of its ancestors) changes, so world-space
// caches such as collider bounds rebuild only what moved.
class TransformListener {
public:
    virtual void OnTransformChanged() = 0;

protected:
    ~TransformListener() = default;
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return *owner; }

    // Hierarchy. With worldPositionStays the object keeps its world pose; otherwise its local
    // values are kept and read relative to the new parent.
    Transform* parent() const { return parentTransform; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return childList; }
    int childCount() const { return static_cast<int>(childList.size()); }
    Transform* GetChild(int index) const { return childList.at(index); }
    int GetSiblingIndex() const;
    // Moves it to the end of its parent's children (drawn above its siblings).
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    Transform* root();

    // Local values.
    const glm::vec3& localPosition() const { return localPos; }
    const glm::quat& localRotation() const { return localRot; }
    const glm::vec3& localScale() const { return localScl; }
    void SetLocalPosition(const glm::vec3& value);
    void SetLocalRotation(const glm::quat& value);
    void SetLocalScale(const glm::vec3& value);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World values.
    glm::vec3 position() const { return glm::vec3(localToWorldMatrix()[3]); }
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

    // Turns the object so that its forward axis points at target, keeping worldUp as close to up
    // as possible.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void Rotate(const glm::vec3& eulerDegrees);  // about the local axes

    // Bumped whenever the world pose of this transform changes; lets caches of world-space data
    // (colliders, batches) tell when to rebuild.
    unsigned worldVersion() const { return version; }

    // A listener stays registered until removed; remove it before it goes away.
    void AddListener(TransformListener* listener) { listeners.push_back(listener); }
    void RemoveListener(TransformListener* listener);

private:
    friend class Runtime;
    void MarkWorldDirty();
    void DetachFromParent();

    SceneObject* owner;
    Transform* parentTransform = nullptr;
    std::vector<Transform*> childList;
    glm::vec3 localPos{0.0f};
    glm::quat localRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScl{1.0f};
    mutable glm::mat4 world{1.0f};
    mutable bool worldDirty = true;
    mutable unsigned version = 0;
    std::vector<TransformListener*> listeners;
};

// Euler helpers shared by transforms and cameras.
glm::quat QuaternionFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuaternion(const glm::quat& rotation);

}  // namespace Engine
