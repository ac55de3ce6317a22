#include "core/PointerOverUi.h"

#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"

namespace Main {

bool PointerOverUi(Engine::Runtime& runtime) {
    return runtime.GetService<Engine::EventSystem>().IsPointerOverUIObject();
}

}  // namespace Main
