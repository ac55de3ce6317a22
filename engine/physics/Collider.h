#pragma once
// The base of the shapes that ray casts hit. A collider is in its runtime's PhysicsWorld while it
// is enabled on an object active in the hierarchy; it is hit whether or not anything draws it.
// Its tag and layer are those of its object.
//
// While registered it listens to its transform, so a move of the object or of an ancestor marks
// its world shape stale and the world refreshes just the moved colliders at the next cast.

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"
#include "engine/core/Transform.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/OrientedBox.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class PhysicsWorld;

class Collider : public Component, public TransformListener {
public:
    ~Collider() override;

    // World axis-aligned bounds, up to date.
    Bounds bounds() { return shape().bounds; }
    // This collider alone, whatever its layer, enabled state or activity.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity());

protected:
    // Subclasses overriding these must call them.
    void OnEnable() override;
    void OnDisable() override;

    // The world shape for the current transform and shape settings.
    virtual OrientedBox ComputeShape() const = 0;
    // For subclasses whose shape settings (size, center, ...) changed.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    void OnTransformChanged() override { ShapeChanged(); }
    // The cached shape, recomputed when stale (always while not listening).
    const OrientedBox& shape();

    OrientedBox cachedShape;
    PhysicsWorld* world = nullptr;  // set while registered
    int memberIndex = -1;           // in the world's member list
    uint32_t treeSlot = 0;          // position in the world's tree, if treeGeneration is current
    uint64_t treeGeneration = 0;
    uint64_t serial = 0;  // registration order, breaks ties between equal distances
    bool shapeStale = true;
};

}  // namespace Engine
