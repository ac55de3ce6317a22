/*
 * Turns a camera's settings, its transform and the screen size into matrices, rays and point
 * conversions. Enabling a camera adds it to the RenderList service, which Main searches. The point
 * conversions do not use the matrices: ViewDirection undoes the projection by hand and
 * WorldToScreenPoint applies it by hand. A change to how field of view, aspect or lens shift works
 * must therefore be made in projectionMatrix and in both of these.
 */
#include "engine/gfx/Camera.h"

#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/gfx/RenderList.h"

namespace Engine {

Camera* Camera::Main(Runtime& runtime) {
    RenderList* list = runtime.FindService<RenderList>();
    if (!list) return nullptr;
    for (Camera* camera : list->cameras()) {
        if (camera->gameObject().CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

void Camera::OnEnable() { runtime().GetService<RenderList>().Add(*this); }

void Camera::OnDisable() { runtime().GetService<RenderList>().Remove(*this); }

Rect Camera::pixelRect() const {
    const Screen& screen = runtime().screen();
    float w = static_cast<float>(screen.width);
    float h = static_cast<float>(screen.height);
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    Rect pixels = pixelRect();
    // A rect without height falls back to a square shape instead of dividing by zero.
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

glm::mat4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation because localToWorldMatrix would bring the object's scale
    // into camera space.
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

glm::mat4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

// NDC is 2 wide, so a share of the rect counts double: a shift of -0.25 moves the picture by -0.5,
// a quarter of the width.
glm::mat4 Camera::projectionMatrix() const {
    glm::mat4 projection = projectionMatrix(aspect());
    // Clip w is the view depth (column 2): adding it times the shift moves NDC by the shift.
    projection[2][0] += lensShift.x * 2.0f;
    projection[2][1] += lensShift.y * 2.0f;
    return projection;
}

glm::mat4 Camera::projectionMatrix(float aspectRatio) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspectRatio, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::ViewDirection(glm::vec2 screenPixel) const {
    Rect pixels = pixelRect();
    float nx = pixels.width > 0.0f ? (screenPixel.x - pixels.x) / pixels.width * 2.0f - 1.0f : 0.0f;
    float ny = pixels.height > 0.0f ? (screenPixel.y - pixels.y) / pixels.height * 2.0f - 1.0f : 0.0f;
    // Takes off the shift that the projection adds.
    nx -= lensShift.x * 2.0f;
    ny -= lensShift.y * 2.0f;
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    return {nx * tanHalf * aspect(), ny * tanHalf, 1.0f};
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPixel) const {
    glm::vec3 view = ViewDirection(screenPixel);
    const Transform& t = transform();
    glm::quat rotation = t.rotation();
    // view has z = 1, so scaling it by the near distance puts the origin exactly on the near
    // plane.
    return Ray(t.position() + rotation * (view * nearClipPlane), rotation * view);
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    // Scaling a vector with z = 1 makes screen.z the depth along the forward axis, not the length
    // of the slanted line to the point.
    glm::vec3 view = ViewDirection(glm::vec2(screen)) * screen.z;
    const Transform& t = transform();
    return t.position() + t.rotation() * view;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const Transform& t = transform();
    glm::vec3 view = glm::inverse(t.rotation()) * (world - t.position());
    // A point in the camera's plane has no screen position; keep the result finite.
    float z = std::abs(view.z) > 1e-12f ? view.z : std::copysign(1e-12f, view.z);
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    float nx = view.x / (z * tanHalf * aspect());
    float ny = view.y / (z * tanHalf) + lensShift.y * 2.0f;
    nx += lensShift.x * 2.0f;
    Rect pixels = pixelRect();
    // Returns the unadjusted view.z, so callers can still tell points behind the camera or in its
    // plane. View point (0.77, 0, 2) lands on pixel (600, 300) of the 800 x 600 view, reversing
    // ViewDirection.
    return {pixels.x + (nx + 1.0f) * 0.5f * pixels.width, pixels.y + (ny + 1.0f) * 0.5f * pixels.height, view.z};
}

}  // namespace Engine
