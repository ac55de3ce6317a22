/*
 * Turns pointer drags and zoom steps into the position and rotation of an orbiting camera. The
 * state is the yaw x, the pitch y, the distance and the pan offset, and UpdateCamera derives the
 * whole pose from them, so it must run after any of them changes. LateUpdate decides at the press
 * whether a drag may turn the view, and the desktop or touch path then applies the movement until
 * release.
 */
#include "core/CameraController.h"

#include <glm/gtc/quaternion.hpp>

#include "core/RootController.h"
#include "core/RootView.h"
#include "core/Scene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "core/Character.h"

namespace Main::Controller {

void CameraController::Start() {
    InitData();
    UpdateCamera();
}

void CameraController::InitData() {
    Scene* rootScene = scene();
    if (rootScene && rootScene->view) {
        mainCamera = rootScene->view->camera;
        character = rootScene->view->character;
    }
    if (rootScene) root = rootScene->controller;
    if (mainCamera) {
        glm::vec3 angles = mainCamera->eulerAngles();
        // Yaw is the angle about the y axis and pitch the one about x, hence the crossed
        // assignment. Starting from the camera's own angles keeps its authored direction.
        x = angles.y;
        y = angles.x;
    }
}

void CameraController::UpdateCamera() {
    if (!mainCamera) return;
    glm::quat rotation = Engine::QuaternionFromEuler({y, x, 0.0f});
    // Unrotated at distance 10 the offset is (0, 0, -10): the camera stands behind the centre and
    // looks along +z towards it. Rotating the offset with the camera keeps the centre in view.
    glm::vec3 offset = rotation * glm::vec3(0.0f, 0.0f, -distance);
    // Without a character the orbit is centred on the world origin plus the pan.
    glm::vec3 centre = (character ? character->transform().position() : glm::vec3(0.0f)) + panOffset;
    mainCamera->SetRotation(rotation);
    mainCamera->SetPosition(centre + offset);
}

void CameraController::ZoomIn() {
    distance -= 1.0f;
    UpdateCamera();
}

void CameraController::ZoomOut() {
    distance += 1.0f;
    UpdateCamera();
}

void CameraController::LateUpdate() {
    const Engine::WorldInput input = runtime().GetService<Engine::Input>().world();
    // The press is tested before PerformRotate, so its verdict already holds in the same frame.
    if (input.GetMouseButtonDown(0)) isAbleToRotateCape();
    if (input.GetMouseButtonUp(0)) isAbleToRotate = false;
    if (character) PerformRotate();
}

void CameraController::isAbleToRotateCape() {
    std::optional<Engine::RaycastHit> hit;
    if (Cam) {
        glm::vec2 pointer = runtime().GetService<Engine::Input>().mousePosition();
        // The pointer's points on the far and near planes give the ray: it starts at the near one
        // and runs towards the far one.
        glm::vec3 far = Cam->ScreenToWorldPoint({pointer, Cam->farClipPlane});
        glm::vec3 near = Cam->ScreenToWorldPoint({pointer, Cam->nearClipPlane});
        hit = Engine::Physics::Raycast(runtime(), Engine::Ray(near, far - near), kTurnTestDistance);
    }
    // A press in the flat texture view is the view's: it never turns the model.
    if (root && root->PointerOnTextureView()) {
        isAbleToRotate = false;
    } else if (!hit || !isEditorShowing || !isEditorShowing()) {
        isAbleToRotate = false;
        Engine::Log::Info("You didn't hit anything on the specified layer");
    } else {
        isAbleToRotate = hit->tag() != "Pixel";
    }
}

void CameraController::PerformRotate() {
    if (touchScreen) {
        RotateOnMobile();
    } else {
        RotateOnDesktop();
    }
}

void CameraController::RotateOnMobile() {
    const Engine::WorldInput input = runtime().GetService<Engine::Input>().world();
    if (input.touchCount() < 1 || !isAbleToRotate) return;
    Engine::Touch touch = input.GetTouch(0);
    if (touch.phase == Engine::TouchPhase::Began) {
        justTouched = true;
    } else if (touch.phase == Engine::TouchPhase::Moved) {
        // The first move after a touch begins is swallowed, so the view does not jump by the
        // movement reported with it.
        if (justTouched) {
            justTouched = false;
        } else {
            UpdateXYVariables();
            UpdateCamera();
        }
    }
}

void CameraController::RotateOnDesktop() {
    if (runtime().GetService<Engine::Input>().world().GetMouseButton(0) && isAbleToRotate) {
        UpdateXYVariables();
        UpdateCamera();
    }
}

// Turns at once by the current mouse movement, without consulting isAbleToRotate.
void CameraController::Rotate() {
    UpdateXYVariables();
    UpdateCamera();
}

void CameraController::UpdateXYVariables() {
    const Engine::WorldInput input = runtime().GetService<Engine::Input>().world();
    float mx = input.GetAxis("Mouse X");
    float my = input.GetAxis("Mouse Y");
    // Yaw grows with the distance: at the default speed and distance 10, an axis value of 1 turns
    // 80 * 10 * 0.02 = 16 degrees. Pitch ignores the distance and changes by 200 * 0.02 = 4
    // degrees.
    x += mx * xSpeed * distance * 0.02f;
    y = ClampAngle(y - my * ySpeed * 0.02f, yMinLimit, yMaxLimit);
}

// Takes off or adds one full turn at most before limiting, so 370 becomes 10 and then passes
// limits of -90 and 90 unchanged.
float CameraController::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    if (angle < min) return min;
    if (angle > max) return max;
    return angle;
}

}  // namespace Main::Controller
