/*
 * Each frame, works out how far the camera must stand for the authored area to fit the window, and
 * moves it along local z when that changes.
 */
#include "screens/StageCameraFit.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/gfx/Camera.h"

namespace Main::View {

float StageCameraFit::DistanceFor(float aspect) const {
    float halfTan = std::tan(glm::radians((camera ? camera->fieldOfView : 40.0f) * 0.5f));
    if (halfTan <= 0.0f) return 0.0f;
    float forHeight = height * 0.5f / halfTan;
    float forWidth = aspect > 0.0f ? width * 0.5f / (halfTan * aspect) : forHeight;
    // The larger distance satisfies both sides. At 40 degrees and 26 x 19.6, height needs about
    // 26.9; width needs 35.7 at aspect 1 but 17.9 at aspect 2, so the results are 35.7 and 26.9.
    return std::max(forHeight, forWidth);
}

void StageCameraFit::LateUpdate() {
    if (!camera) return;
    const float z = -DistanceFor(camera->aspect());
    glm::vec3 position = transform().localPosition();
    // Moving marks the camera's transforms dirty; most frames the window keeps its shape.
    if (position.z == z) return;
    position.z = z;
    transform().SetLocalPosition(position);
}

}  // namespace Main::View
