/*
 * Answers whether a widget blocks the pointer. The texture view is asked first, because the event
 * system's answer alone would block painting there.
 */
#include "core/PointerOverUi.h"

#include "core/RootController.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"

namespace Main {

bool PointerOverUi(Engine::Runtime& runtime) {
    return runtime.GetService<Engine::EventSystem>().IsPointerOverUIObject();
}

bool PointerOverUi(Engine::Runtime& runtime, const Controller::RootController* root) {
    if (root && root->PointerOnTextureView()) return false;
    return PointerOverUi(runtime);
}

}  // namespace Main
