/*
 * Forwards both casts to the runtime's PhysicsWorld service with the arguments unchanged, so the
 * results and their order are the ones that class gives.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Runtime.h"

namespace Engine::Physics {

std::optional<RaycastHit> Raycast(Runtime& runtime, const Ray& ray, float maxDistance, uint32_t layerMask) {
    return runtime.GetService<PhysicsWorld>().Raycast(ray, maxDistance, layerMask);
}

std::vector<RaycastHit> RaycastAll(Runtime& runtime, const Ray& ray, float maxDistance, uint32_t layerMask) {
    return runtime.GetService<PhysicsWorld>().RaycastAll(ray, maxDistance, layerMask);
}

}  // namespace Engine::Physics
