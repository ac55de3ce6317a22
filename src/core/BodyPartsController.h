#pragma once
// Opens and closes the body-parts panel.

#include "core/SceneElement.h"

namespace Main::Controller {

class BodyPartsController : public SceneElement {
public:
    void OpenBodyPartsViewer();
    void CloseBodyPartsViewer();
};

}  // namespace Main::Controller
