/*
 * Lists a scene's parentless objects and destroys the ones it owns.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace Engine {

// Defined here because deleting objects needs SceneObject complete.
Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& object : owned) {
        if (!object->transform().parent()) roots.push_back(object.get());
    }
    return roots;
}

}  // namespace Engine
