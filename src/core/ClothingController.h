#pragma once
// Shows and hides the character's outer layer; it starts hidden.

#include "core/SceneElement.h"

namespace Main::Controller {

class ClothingController : public SceneElement {
public:
    bool clothingOn = false;

    void ToggleClothing();

protected:
    void Start() override;
};

}  // namespace Main::Controller
