#pragma once
// What a ray cast found: the nearest collider along the ray and where it was struck.

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/SceneObject.h"

namespace Engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* gameObject = nullptr;  // the collider's object
    glm::vec3 point{0.0f};              // world space
    glm::vec3 normal{0.0f};             // unit, world space, on the side the ray came from
    float distance = 0.0f;              // from the ray origin, world units

    const std::string& tag() const { return gameObject->tag; }
    Transform& transform() const { return gameObject->transform(); }
};

}  // namespace Engine
