#pragma once
// A perspective view of the scene.
//
// Conventions:
// - Camera space is the camera object's frame without its scale: x right, y up, +z forward
//   (the direction it looks), left-handed like the world.
// - worldToCameraMatrix maps world to camera space; projectionMatrix is glm::perspectiveLH_NO,
//   so clip space is OpenGL's: NDC x right and y up in -1..1, z -1 at the near plane and +1 at the
//   far plane. viewProjection = projectionMatrix * worldToCameraMatrix.
// - Screen points are in drawable pixels with the origin at the bottom-left (y up), like Input's
//   pointer. The camera draws into pixelRect, its normalized rect scaled by runtime.screen().
//
// Cameras enabled on active objects are listed in the RenderList; Main looks there.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"
#include "engine/gfx/Color.h"

namespace Engine {

class Runtime;

class Camera : public Component {
public:
    // The first camera, in the order cameras were enabled, that is enabled on an active object
    // tagged "MainCamera"; nullptr when there is none.
    static Camera* Main(Runtime& runtime);

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalized: 0..1 of the screen
    Color backgroundColor{0.19f, 0.19f, 0.21f, 1.0f};
    float depth = 0.0f;  // cameras with lower depth draw first
    // Moves the picture in its rect by this share of the rect (-0.25: a quarter of the width to the
    // left), the view direction staying: what lies ahead shows off-centre, as when a panel covers
    // part of the view. Rays and screen points follow.
    glm::vec2 lensShift{0.0f};

    Rect pixelRect() const;
    float aspect() const;  // pixelRect width over height

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    // The projection for a picture of another shape (an offscreen capture), centred: without the
    // lens shift, which only moves the view aside within the window.
    glm::mat4 projectionMatrix(float aspectRatio) const;
    glm::mat4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }

    // From the near plane through the screen point, in world space.
    Ray ScreenPointToRay(glm::vec2 screenPixel) const;
    // screen.z is the distance in front of the camera along its forward axis.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    // (x, y) in pixels and z the distance in front of the camera along its forward axis; z <= 0 is
    // behind the camera, where x and y are mirrored and show nothing.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Camera-space direction through a screen point, with z = 1.
    glm::vec3 ViewDirection(glm::vec2 screenPixel) const;
    glm::mat4 cameraToWorldMatrix() const;
};

}  // namespace Engine
