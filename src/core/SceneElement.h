#pragma once
// Base of the editor's scene components: reaches the scene's root through scene().

#include "engine/core/Component.h"

namespace Main {

class Scene;

class SceneElement : public Engine::Component {
public:
    // The root of the loaded scene, looked up at every read; null only in a scene without one.
    Scene* scene() const;
};

}  // namespace Main
