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
    return std::max(forHeight, forWidth);
}

void StageCameraFit::LateUpdate() {
    if (!camera) return;
    glm::vec3 position = transform().localPosition();
    position.z = -DistanceFor(camera->aspect());
    transform().SetLocalPosition(position);
}

}  // namespace Main::View
