#pragma once
// Ray casts against a runtime's PhysicsWorld without fetching the service first.

#include <optional>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace Engine::Physics {

std::optional<RaycastHit> Raycast(Runtime& runtime, const Ray& ray, float maxDistance = PhysicsWorld::kInfinity,
                                  uint32_t layerMask = kDefaultRaycastLayers);
std::vector<RaycastHit> RaycastAll(Runtime& runtime, const Ray& ray, float maxDistance = PhysicsWorld::kInfinity,
                                   uint32_t layerMask = kDefaultRaycastLayers);

}  // namespace Engine::Physics
