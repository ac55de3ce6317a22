#pragma once
// The mouse's own ways with the orbit camera, beside the drag that begins off the model: the wheel
// zooms towards the point under the pointer (eased over a few frames, within the camera's declared
// nearest and farthest distances), a right-drag turns from anywhere and never paints, a
// middle-drag or Shift+right-drag pans, and the view can be reset or set to a preset.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/SceneElement.h"

namespace Main::Controller {

class CameraController;

class MouseCameraController : public SceneElement {
public:
    enum class Drag { None, Turn, Pan };
    enum class Preset { Front, Back, Right, Left };

    CameraController* orbit = nullptr;  // authored

    static constexpr float kZoomPerNotch = 0.85f;  // distance factor of one wheel notch towards the model
    static constexpr float kZoomEasing = 14.0f;    // per second: how fast the distance follows the wheel

    Drag drag = Drag::None;
    // The distance the wheel asked for, and the world point it zooms towards.
    float zoomTarget = 0.0f;
    bool zooming = false;
    glm::vec3 zoomPivot{0.0f};

    // Back to the view the editor started with: angles, distance, no pan.
    void ResetView();
    void SetPreset(Preset preset);
    // One wheel step of `notches` (positive: nearer) towards the screen point `pixel`.
    void ZoomAt(glm::vec2 pixel, float notches);
    // Moves the orbit centre so the model follows the pointer by `pixels`.
    void Pan(glm::vec2 pixels);

    static const char* DragName(Drag drag);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void RememberHome();
    bool MayStart() const;
    void StepZoom(float deltaTime);
    glm::vec3 PointUnder(glm::vec2 pixel) const;

    bool homeKnown = false;
    float homeX = 0.0f;
    float homeY = 0.0f;
    float homeDistance = 0.0f;
};

}  // namespace Main::Controller
