#pragma once
// Whether the pointer is over a screen widget this frame: the test every tool and the undo
// controller make before they act on the model.

namespace Engine {
class Runtime;
}

namespace Main {
namespace Controller {
class RootController;
}

bool PointerOverUi(Engine::Runtime& runtime);
// The same, except that a paint surface among the widgets (the flat texture view) counts as the
// model: what the tools and the undo records ask.
bool PointerOverUi(Engine::Runtime& runtime, const Controller::RootController* root);

}  // namespace Main
