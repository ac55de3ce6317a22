/*
 * Opens and closes the new-skin screen by switching its scene object on or off, found afresh
 * through the scene's view; if any link is missing the call does nothing.
 */
#include "screens/NewCharacterController.h"

#include "core/RootView.h"
#include "core/Scene.h"
#include "engine/core/SceneObject.h"
#include "screens/NewCharacterCanvas.h"

namespace Main::Controller {

namespace {

void ShowScreen(const Scene* root, bool shown) {
    if (root && root->view && root->view->newCharacter) root->view->newCharacter->gameObject().SetActive(shown);
}

}  // namespace

void NewCharacterController::OpenNewCharacterView() { ShowScreen(scene(), true); }
void NewCharacterController::CloseNewCharacterView() { ShowScreen(scene(), false); }

}  // namespace Main::Controller
