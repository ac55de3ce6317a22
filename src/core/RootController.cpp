/*
 * Decides whether tools may act on the model. Waking looks up the body-parts panel through the
 * scene's view registry; the gate then reads the current state at each call, and one blocking
 * condition is enough.
 */
#include "core/RootController.h"

#include "core/BodyPartsViewer.h"
#include "core/CameraController.h"
#include "core/RootView.h"
#include "core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Main::Controller {

namespace {

// A screen the scene does not have counts as closed.
bool IsOpen(const Engine::SceneObject* screen) { return screen && screen->activeSelf(); }

// Passes a missing component on as null, which the gate later reads as a closed screen.
template <typename T>
Engine::SceneObject* ObjectOf(T* component) {
    return component ? &component->gameObject() : nullptr;
}

}  // namespace

void RootController::Awake() {
    Scene* root = scene();
    if (!root || !root->view) return;
    View::RootView& view = *root->view;
    bodyPartsViewerObject = ObjectOf(view.bodyPartsViewer);
}

bool RootController::AllowAction() const {
    if (camera && camera->isAbleToRotate) return false;
    if (toolsHeld && toolsHeld()) return false;
    if (IsOpen(colorPickerObject)) return false;
    if (IsOpen(bodyPartsViewerObject)) return false;
    // Unlike the screens, the preview blocks only if its parents are active too.
    if (previewObject && previewObject->ActiveInHierarchy()) return false;
    return !IsOpen(newCharacterObject);
}

}  // namespace Main::Controller
