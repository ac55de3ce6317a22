#pragma once
// The editor scene's root: the three registries through which its objects find one another.

#include "engine/core/Component.h"
#include "engine/core/Service.h"
#include "engine/core/WeakRef.h"

namespace Main {

namespace Model {
class RootModel;
}
namespace View {
class RootView;
}
namespace Controller {
class RootController;
}

class Scene : public Engine::Component {
public:
    // Wired by the scene design; never changed afterwards.
    Controller::RootController* controller = nullptr;
    Model::RootModel* model = nullptr;
    View::RootView* view = nullptr;

protected:
    void Awake() override;
};

// Where scene elements look the root up: the first live Scene to wake stays registered until it
// is destroyed, so every element of a scene reaches the same one.
class SceneRegistry : public Engine::Service {
public:
    explicit SceneRegistry(Engine::Runtime&) {}
    Scene* root() const { return current.get(); }
    void Register(Scene& scene) {
        if (!current) current = &scene;
    }

private:
    Engine::WeakRef<Scene> current;
};

}  // namespace Main
