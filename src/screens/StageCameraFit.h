#pragma once
// Keeps a width x height area of the stage (world units, centred on the camera's axis) in view
// whatever the window's shape: the camera steps back along its axis in narrow windows.

#include "engine/core/Component.h"

namespace Engine {
class Camera;
}

namespace Main::View {

class StageCameraFit : public Engine::Component {
public:
    Engine::Camera* camera = nullptr;  // authored: on this object
    float width = 26.0f;               // authored
    float height = 19.6f;              // authored

    // The distance from the area at which it fits a view of this aspect (width over height).
    float DistanceFor(float aspect) const;

protected:
    void LateUpdate() override;
};

}  // namespace Main::View
