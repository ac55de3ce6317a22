/*
 * Announces the scene root on waking, so that elements can find it.
 */
#include "core/Scene.h"

#include "engine/core/Runtime.h"

namespace Main {

void Scene::Awake() { runtime().GetService<SceneRegistry>().Register(*this); }

}  // namespace Main
