#pragma once
// The orbit camera: keeps the main camera on a sphere around the character's position, looking
// at it. A drag that begins off the model (on a collider that is not a tile) turns it; the zoom
// moves it nearer or farther.

#include <functional>

#include "core/SceneElement.h"
#include "engine/physics/LayerMask.h"

#include <glm/vec3.hpp>

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Main::View {
class Character;
}  // namespace Main::View

namespace Main::Controller {

class RootController;

class CameraController : public SceneElement {
public:
    std::function<bool()> isEditorShowing;  // authored: whether the main screen shows the editor
    Engine::Camera* Cam = nullptr;     // authored
    float distance = 10.0f;
    float xSpeed = 80.0f;
    float ySpeed = 200.0f;
    float yMinLimit = -90.0f;
    float yMaxLimit = 90.0f;
    float distanceMin = 0.5f;  // declared; the zoom does not apply it
    float distanceMax = 15.0f;
    bool justTouched = true;
    float x = 0.0f;  // yaw, degrees
    float y = 0.0f;  // pitch, degrees
    Engine::Transform* mainCamera = nullptr;
    View::Character* character = nullptr;
    RootController* root = nullptr;
    bool isAbleToRotate = false;
    uint32_t layerMask = Engine::kDefaultRaycastLayers;  // authored; the turn test does not use it
    // Whether turns follow the touch path (skipping each touch's first move) instead of the
    // mouse path; set by the scene design for touch screens.
    bool touchScreen = false;
    // Moves the orbit centre off the character's position (the mouse pan); zero unless panned.
    glm::vec3 panOffset{0.0f};

    static constexpr float kTurnTestDistance = 200.0f;

    void UpdateCamera();
    void ZoomIn();
    void ZoomOut();
    void InitData();
    void isAbleToRotateCape();
    void PerformRotate();
    void RotateOnMobile();
    void RotateOnDesktop();
    void Rotate();
    void UpdateXYVariables();
    static float ClampAngle(float angle, float min, float max);

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace Main::Controller
