#pragma once
// On the gallery browser's canvas: after the frame's LateUpdate it has the browser look at the
// file picker again, so that a pick ended or replaced during the frame (by a task, a timer, a
// component) is not drawn once more.

#include "engine/core/Component.h"

namespace Engine {

class GalleryBrowserWatch : public Component {
protected:
    void LateUpdate() override;
};

}  // namespace Engine
