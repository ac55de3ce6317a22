/*
 * Turns the object each frame by an amount scaled with the frame time.
 */
#include "promo/crosspromo/KvRotate.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace KorvelSdk::CrossPromo {

void KvRotate::Update() {
    const glm::vec3 step = perSecond * time().deltaTime;
    if (space == RotationSpace::Self) {
        transform().Rotate(step);
        return;
    }
    // Multiplied from the left, the turn follows the world's axes; 90 degrees per second over 0.02
    // s gives 1.8 degrees.
    const glm::quat turn = glm::quat(glm::radians(step));
    transform().SetRotation(turn * transform().rotation());
}

}  // namespace KorvelSdk::CrossPromo
