#pragma once
// Opens and closes the new-skin screen of the view registry.

#include "core/SceneElement.h"

namespace Main::Controller {

class NewCharacterController : public SceneElement {
public:
    void OpenNewCharacterView();
    void CloseNewCharacterView();
};

}  // namespace Main::Controller
