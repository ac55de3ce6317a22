/*
 * Asks the runtime's registry each time, so no stale root is kept.
 */
#include "core/SceneElement.h"

#include "core/Scene.h"
#include "engine/core/Runtime.h"

namespace Main {

Scene* SceneElement::scene() const { return runtime().GetService<SceneRegistry>().root(); }

}  // namespace Main
