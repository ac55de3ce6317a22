#pragma once
// Turns a model slowly about its upright axis so that both its sides show (the cape in front,
// the elytra behind); a draggable one follows a horizontal drag that begins off the widgets and
// takes up its turning again a moment after the release.

#include "engine/core/Component.h"

namespace Main::View {

class ModelTurntable : public Engine::Component {
public:
    float degreesPerSecond = 30.0f;   // authored
    bool draggable = false;           // authored
    float degreesPerPixel = 0.5f;     // authored
    float resumeAfterSeconds = 2.0f;  // authored
    float angle = 0.0f;               // degrees, 0: the cape's outer face to the camera

    bool dragging() const { return dragActive; }

protected:
    void Update() override;

private:
    bool dragActive = false;
    float lastX = 0.0f;
    double resumeAt = 0.0;
};

}  // namespace Main::View
