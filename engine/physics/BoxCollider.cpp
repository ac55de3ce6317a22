/*
 * Supplies a box's world shape from its local center and size; either setter marks the cached
 * shape stale so it is recomputed when next needed.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/SceneObject.h"

namespace Engine {

void BoxCollider::SetCenter(const glm::vec3& value) {
    boxCenter = value;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& value) {
    boxSize = value;
    ShapeChanged();
}

OrientedBox BoxCollider::ComputeShape() const {
    return OrientedBox::FromLocal(transform().localToWorldMatrix(), boxCenter, boxSize);
}

}  // namespace Engine
