#pragma once
// The single instances of a runtime's scene: the first of each class to come to life stays
// registered until it is destroyed, and everyone in the runtime reaches it through its class's
// Instance(runtime).

#include "engine/core/Service.h"
#include "engine/core/WeakRef.h"

class CapeController;
namespace Main::Controller {
class UndoRedoController;
}

namespace Main {

class SingleInstances : public Engine::Service {
public:
    explicit SingleInstances(Engine::Runtime&) {}

    Engine::WeakRef<CapeController> capeController;
    Engine::WeakRef<Controller::UndoRedoController> undoRedo;

    // Registers `candidate` in `slot` unless a live instance holds it already.
    template <typename T>
    static void Claim(Engine::WeakRef<T>& slot, T* candidate) {
        if (!slot) slot = candidate;
    }
};

}  // namespace Main
