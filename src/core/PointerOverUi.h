#pragma once
// Whether the pointer is over a screen widget this frame: the test every tool and the undo
// controller make before they act on the model.

namespace Engine {
class Runtime;
}

namespace Main {

bool PointerOverUi(Engine::Runtime& runtime);

}  // namespace Main
