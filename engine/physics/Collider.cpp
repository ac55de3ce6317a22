#include "engine/physics/Collider.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

Collider::~Collider() {
    // The runtime disables components before destroying them; this only guards against a
    // collider that somehow goes while still registered.
    if (world) {
        transform().RemoveListener(this);
        world->Remove(*this);
    }
}

void Collider::OnEnable() {
    shapeStale = true;  // it was not listening while disabled
    transform().AddListener(this);
    runtime().GetService<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    transform().RemoveListener(this);
    if (world) world->Remove(*this);
}

void Collider::ShapeChanged() {
    if (shapeStale) return;  // already queued, or not cached yet
    shapeStale = true;
    if (world) world->ShapeChanged(*this);
}

const OrientedBox& Collider::shape() {
    if (shapeStale || !world) {
        cachedShape = ComputeShape();
        shapeStale = !world;
    }
    return cachedShape;
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) {
    glm::vec3 direction;
    if (!UnitCastDirection(ray, maxDistance, direction)) return std::nullopt;
    const OrientedBox& box = shape();
    OrientedBox::Entry entry;
    if (!box.Intersect(ray.origin, direction, maxDistance, entry)) return std::nullopt;
    return RaycastHit{this, &gameObject(), ray.origin + direction * entry.distance, box.Normal(entry), entry.distance};
}

}  // namespace Engine
