/*
 * Turns mouse input into changes of the orbit camera's angles, distance and panOffset, each
 * followed by UpdateCamera. LateUpdate runs a small drag state machine for turning and panning,
 * then handles the wheel, which sets a zoom target that StepZoom approaches over several frames.
 * The reset and the presets write the same orbit fields, so they cancel a running zoom first.
 */
#include "core/MouseCameraController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/CameraController.h"
#include "core/Character.h"
#include "core/PointerOverUi.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

namespace Main::Controller {

namespace {

// Yaw of each preset, degrees, with the character unturned: its back faces the start camera.
float PresetYaw(MouseCameraController::Preset preset) {
    switch (preset) {
        case MouseCameraController::Preset::Front: return 0.0f;
        case MouseCameraController::Preset::Back: return 180.0f;
        case MouseCameraController::Preset::Right: return 90.0f;
        case MouseCameraController::Preset::Left: return 270.0f;
    }
    return 0.0f;
}

// The point the camera turns about: `distance` ahead of it.
glm::vec3 OrbitCentre(const CameraController& orbit) {
    return orbit.mainCamera->position() + orbit.mainCamera->forward() * orbit.distance;
}

bool ShiftHeld(const Engine::Input& input) {
    return input.GetKey(Engine::KeyCode::LeftShift) || input.GetKey(Engine::KeyCode::RightShift);
}

}  // namespace

const char* MouseCameraController::DragName(Drag drag) {
    switch (drag) {
        case Drag::None: return "none";
        case Drag::Turn: return "turn";
        case Drag::Pan: return "pan";
    }
    return "none";
}

void MouseCameraController::Start() { RememberHome(); }

void MouseCameraController::RememberHome() {
    // Only the first successful call records the view. It is tried from several places because the
    // orbit or its camera may not be set yet at Start, and later calls must not overwrite the home
    // view with a moved one.
    if (homeKnown || !orbit || !orbit->mainCamera) return;
    homeKnown = true;
    homeX = orbit->x;
    homeY = orbit->y;
    homeDistance = orbit->distance;
}

bool MouseCameraController::MayStart() const {
    if (!orbit || !orbit->isEditorShowing || !orbit->isEditorShowing()) return false;
    // Asked only when a drag or a zoom step begins, so a drag that started on the model continues
    // when the pointer passes over the interface.
    return !PointerOverUi(runtime());
}

void MouseCameraController::LateUpdate() {
    if (!orbit) return;
    RememberHome();
    auto& input = runtime().GetService<Engine::Input>();

    // The frame of the press only starts the drag: its movement is the way to the press point.
    if (drag == Drag::None) {
        // The middle button is tested first, so pressing both in one frame pans.
        if (input.GetMouseButtonDown(2) && MayStart()) {
            drag = Drag::Pan;
        } else if (input.GetMouseButtonDown(1) && MayStart()) {
            // Shift counts only at the press; pressing or releasing it later does not change the
            // kind of drag.
            drag = ShiftHeld(input) ? Drag::Pan : Drag::Turn;
        }
    } else if (drag == Drag::Turn) {
        if (input.GetMouseButton(1)) {
            orbit->UpdateXYVariables();
            orbit->UpdateCamera();
        } else {
            drag = Drag::None;
        }
    } else if (drag == Drag::Pan) {
        // The state does not record which button began the pan, so holding either one keeps it
        // going.
        if (input.GetMouseButton(1) || input.GetMouseButton(2)) {
            // Dividing by the axis scale turns the axis values back into pixels, the unit Pan
            // expects.
            glm::vec2 pixels{input.GetAxis("Mouse X") / Engine::Input::kAxisScale,
                             input.GetAxis("Mouse Y") / Engine::Input::kAxisScale};
            Pan(pixels);
        } else {
            drag = Drag::None;
        }
    }

    float wheel = input.mouseScrollDelta().y;
    if (wheel != 0.0f && MayStart()) ZoomAt(input.mousePosition(), wheel);
    // Runs in every frame, not just when the wheel moves, because the easing continues after the
    // last notch.
    StepZoom(runtime().time().deltaTime);
}

glm::vec3 MouseCameraController::PointUnder(glm::vec2 pixel) const {
    Engine::Camera* camera = orbit->Cam;
    glm::vec3 centre = OrbitCentre(*orbit);
    if (!camera) return centre;
    Engine::Ray ray = camera->ScreenPointToRay(pixel);
    // A tile under the pointer is the point to keep there; elsewhere (the backdrop, nothing) the
    // point at the orbit centre's depth.
    if (auto hit = Engine::Physics::Raycast(runtime(), ray, CameraController::kTurnTestDistance);
        hit && hit->tag() == "Pixel") {
        return hit->point;
    }
    glm::vec3 forward = orbit->mainCamera->forward();
    // The cosine between the ray and the view direction, for a unit ray. A ray from the camera
    // with cosine 0.8 needs a length of 12.5 to reach the plane 10 ahead. Near 0 the ray runs
    // along that plane and the division would blow up, hence the fallback to the centre.
    float along = glm::dot(ray.direction, forward);
    if (std::fabs(along) < 1e-4f || orbit->distance <= 0.0f) return centre;
    float depth = glm::dot(centre - ray.origin, forward) / along;
    return ray.origin + ray.direction * depth;
}

void MouseCameraController::ZoomAt(glm::vec2 pixel, float notches) {
    if (!orbit || !orbit->mainCamera) return;
    // While a zoom is running, new notches build on its target rather than on the half-eased
    // distance, so quick notches add up in full.
    float from = zooming ? zoomTarget : orbit->distance;
    float target = from * std::pow(kZoomPerNotch, notches);
    zoomTarget = std::clamp(target, orbit->distanceMin, orbit->distanceMax);
    zoomPivot = PointUnder(pixel);
    // At a distance limit the clamped target equals the current distance, and no zoom starts.
    zooming = std::fabs(zoomTarget - orbit->distance) > 1e-4f;
}

void MouseCameraController::StepZoom(float deltaTime) {
    // The distance is the divisor of share below, so it must be positive. The orbit itself is not
    // tested here; LateUpdate has done that.
    if (!zooming || !orbit->mainCamera || orbit->distance <= 0.0f) {
        zooming = false;
        return;
    }
    // Capped at 1 so that a long frame lands on the target instead of passing it. With an ease of
    // 0.25, a zoom from 10 to 6 goes to 9 first.
    float ease = std::min(1.0f, deltaTime * kZoomEasing);
    float next = orbit->distance + (zoomTarget - orbit->distance) * ease;
    // Easing alone only creeps closer; the snap gives an exact match, which the last line needs to
    // end the zoom.
    if (std::fabs(zoomTarget - next) < 1e-3f) next = zoomTarget;
    // The camera moves along the line to the pivot, which so stays at the same screen point; the
    // orbit centre moves towards it by the same share.
    float share = next / orbit->distance;
    glm::vec3 centre = OrbitCentre(*orbit);
    // Going from distance 10 to 5 gives a share of 0.5, so a centre 4 units beside the pivot ends
    // up 2 units from it.
    glm::vec3 movedCentre = zoomPivot + (centre - zoomPivot) * share;
    orbit->panOffset += movedCentre - centre;
    orbit->distance = next;
    orbit->UpdateCamera();
    if (next == zoomTarget) zooming = false;
}

void MouseCameraController::Pan(glm::vec2 pixels) {
    if (!orbit || !orbit->mainCamera || !orbit->Cam) return;
    float height = std::max(1.0f, orbit->Cam->pixelRect().height);
    float halfFov = orbit->Cam->fieldOfView * 0.5f * 0.017453292f;
    // The height visible at the orbit centre's depth, divided by the viewport's pixels. With a 60
    // degree field of view, distance 10 and 1000 pixels, that is 11.55 / 1000, about 0.0115 units
    // per pixel, so a point at that depth keeps pace with the pointer.
    float worldPerPixel = 2.0f * std::fabs(orbit->distance) * std::tan(halfFov) / height;
    // Subtracted because the camera has to move against the drag for the model to follow the
    // pointer.
    orbit->panOffset -= (orbit->mainCamera->right() * pixels.x + orbit->mainCamera->up() * pixels.y) * worldPerPixel;
    orbit->UpdateCamera();
}

void MouseCameraController::ResetView() {
    if (!orbit) return;
    // Must precede the writes below: if no home was recorded yet, the current view becomes it.
    RememberHome();
    // A zoom left running would pull the distance away from home again in the next frame.
    zooming = false;
    drag = Drag::None;
    orbit->x = homeX;
    orbit->y = homeY;
    orbit->distance = homeDistance;
    orbit->panOffset = glm::vec3(0.0f);
    orbit->UpdateCamera();
}

void MouseCameraController::SetPreset(Preset preset) {
    if (!orbit) return;
    zooming = false;
    // Added so that a preset shows the same side of a turned character: at a yaw of 30, Right
    // gives 120. The zoom distance is kept.
    float characterYaw = orbit->character ? orbit->character->transform().eulerAngles().y : 0.0f;
    orbit->x = characterYaw + PresetYaw(preset);
    orbit->y = 0.0f;
    orbit->panOffset = glm::vec3(0.0f);
    orbit->UpdateCamera();
}

}  // namespace Main::Controller
