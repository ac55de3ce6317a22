#pragma once
// A box in its object's local space. A size of 0 on one axis makes a flat rectangle (a paint
// tile), hit from either side.

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const glm::vec3& center, const glm::vec3& size) : boxCenter(center), boxSize(size) {}

    const glm::vec3& center() const { return boxCenter; }
    const glm::vec3& size() const { return boxSize; }
    void SetCenter(const glm::vec3& value);
    void SetSize(const glm::vec3& value);

protected:
    OrientedBox ComputeShape() const override;

private:
    glm::vec3 boxCenter{0.0f};
    glm::vec3 boxSize{1.0f};
};

}  // namespace Engine
