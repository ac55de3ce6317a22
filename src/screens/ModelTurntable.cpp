/*
 * Adds drag movement or timed turning to one angle each frame and writes it as the model's local
 * rotation.
 */
#include "screens/ModelTurntable.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/PointerOverUi.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace Main::View {

void ModelTurntable::Update() {
    const Engine::Time& time = runtime().time();
    Engine::Input& input = runtime().GetService<Engine::Input>();
    if (draggable) {
        if (input.GetMouseButtonDown(0) && !Main::PointerOverUi(runtime())) {
            dragActive = true;
            lastX = input.mousePosition().x;
        }
        if (dragActive) {
            float x = input.mousePosition().x;
            // Moving from x 100 to 120 at 0.5 degrees per pixel adds 10 degrees.
            angle += (x - lastX) * degreesPerPixel;
            lastX = x;
            // Tested after the movement is added, so the release frame still counts.
            if (!input.GetMouseButton(0)) {
                dragActive = false;
                resumeAt = time.time + resumeAfterSeconds;
            }
        }
    }
    // resumeAt starts at 0, so turning need not wait for a first drag.
    if (!dragActive && time.time >= resumeAt) angle += degreesPerSecond * time.deltaTime;
    angle = std::fmod(angle, 360.0f);
    transform().SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace Main::View
