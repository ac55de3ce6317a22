/*
 * Keeps a tree of local poses and derives world values from it. Changes to a local value or to the
 * parent end in MarkWorldDirty, which flags the whole subtree and tells its listeners; the matrix
 * itself is rebuilt only when localToWorldMatrix is next called. The world setters convert into
 * the parent's frame and then use the local setters. World rotation and scale are multiplied up
 * the parent chain instead of being extracted from the matrix, so scale does not leak into
 * rotation.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

namespace {

// fmod keeps the sign of its argument, hence the added turn: -450 gives -90, then 270.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 360.0f) wrapped = 0.0f;  // -1e-8 + 360 rounds to 360
    return wrapped;
}

}  // namespace

// The rightmost factor applies first. EulerFromQuaternion takes its matrix terms from this very
// order, so the two must change together.
glm::quat QuaternionFromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// Returns one of several equal descriptions of the rotation, not necessarily the angles it was
// built from: asin limits pitch to 90 degrees either way, so (100, 0, 0) reads back as (80, 180,
// 180).
glm::vec3 EulerFromQuaternion(const glm::quat& rotation) {
    // R = Ry * Rx * Rz, so R[1][2] = -sin(x); glm matrices are indexed [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&](int row, int column) { return m[column][row]; };
    // Rounding can push the term slightly past 1, where asin would return NaN.
    float sinX = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Past this limit, about a quarter of a degree from vertical, cos(x) nears zero and with it
    // both arguments of each atan2 below. The other branch turns (90, 50, 20) into (90, 30, 0),
    // the same rotation.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {Wrap360(d.x), Wrap360(d.y), Wrap360(d.z)};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    // IsChildOf is true for the transform itself, so this also refuses making it its own parent.
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle

    // Read before detaching, because all three depend on the old parent chain.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();

    DetachFromParent();
    parentTransform = newParent;
    if (newParent) newParent->childList.push_back(this);

    if (worldPositionStays) {
        glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        localPos = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
        localRot = newParent ? glm::inverse(newParent->rotation()) * worldRot : worldRot;
        // Divides by component to match lossyScale: world scale 2 under a parent scale of 4 gives
        // a local 0.5, which multiplies back to 2.
        localScl = worldScale / parentScale;
    }
    MarkWorldDirty();
    // Comes last, when the links and local values are final and the subtree is flagged.
    owner->ParentChanged();
}

void Transform::SetAsLastSibling() {
    if (!parentTransform) return;
    std::vector<Transform*>& siblings = parentTransform->childList;
    std::erase(siblings, this);
    siblings.push_back(this);
    // The pose stays the same, but this bumps the versions and calls the listeners, so caches that
    // follow them also notice a new sibling order.
    MarkWorldDirty();
}

void Transform::DetachFromParent() {
    if (!parentTransform) return;
    std::erase(parentTransform->childList, this);
    parentTransform = nullptr;
}

// A transform without a parent has no sibling list and reports 0.
int Transform::GetSiblingIndex() const {
    if (!parentTransform) return 0;
    const auto& siblings = parentTransform->childList;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parentTransform) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return t;
}

void Transform::SetLocalPosition(const glm::vec3& value) {
    localPos = value;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(const glm::quat& value) {
    // Kept at unit length because the matrix and the chained products treat it as a pure rotation.
    localRot = glm::normalize(value);
    MarkWorldDirty();
}

void Transform::SetLocalScale(const glm::vec3& value) {
    localScl = value;
    MarkWorldDirty();
}

glm::vec3 Transform::localEulerAngles() const { return EulerFromQuaternion(localRot); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuaternionFromEuler(degrees)); }

glm::quat Transform::rotation() const {
    glm::quat result = localRot;
    // Ancestors multiply from the left, since a parent's rotation applies after the child's.
    for (const Transform* t = parentTransform; t; t = t->parentTransform) result = t->localRot * result;
    return result;
}

glm::vec3 Transform::eulerAngles() const { return EulerFromQuaternion(rotation()); }

// Ignores the rotations between levels. A child turned 90 degrees about z under a parent scaled
// (2, 1, 1) reports (2, 1, 1), although it is the child's y axis that gets stretched.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 result = localScl;
    for (const Transform* t = parentTransform; t; t = t->parentTransform) result *= t->localScl;
    return result;
}

void Transform::SetPosition(const glm::vec3& world) {
    SetLocalPosition(parentTransform ? parentTransform->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
    SetLocalRotation(parentTransform ? glm::inverse(parentTransform->rotation()) * world : world);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuaternionFromEuler(degrees)); }

const glm::mat4& Transform::localToWorldMatrix() const {
    if (worldDirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPos) * glm::mat4_cast(localRot) *
                          glm::scale(glm::mat4(1.0f), localScl);
        // The recursion refreshes stale ancestors first. Callers get a reference to this cache, so
        // its contents change when the matrix is rebuilt after a move.
        world = parentTransform ? parentTransform->localToWorldMatrix() * local : local;
        worldDirty = false;
    }
    return world;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& worldPoint) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 direction = target - position();
    // A target closer than 1e-6 gives no usable direction, so the rotation is left as it was.
    if (glm::dot(direction, direction) < 1e-12f) return;
    glm::vec3 f = glm::normalize(direction);
    glm::vec3 r = glm::cross(worldUp, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);  // looking along worldUp
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    // The columns are where local x, y and z end up, so they must be perpendicular unit vectors.
    // Looking straight up with the default worldUp gives r = -x and u = +z.
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    SetLocalRotation(localRot * QuaternionFromEuler(eulerDegrees));
}

// Does not stop at a subtree that is already dirty, because versions and listeners must register
// each change. Parents are flagged before their children, so a listener that reads its matrix gets
// fresh values. A listener must not add or remove listeners on the same transform from its
// callback, as the loop walks that vector directly.
void Transform::MarkWorldDirty() {
    ++version;
    worldDirty = true;
    for (TransformListener* listener : listeners) listener->OnTransformChanged();
    for (Transform* child : childList) child->MarkWorldDirty();
}

void Transform::RemoveListener(TransformListener* listener) { std::erase(listeners, listener); }

}  // namespace Engine
