/*
 * Shows and hides the body-parts panel reached through the scene's view, and does nothing when the
 * scene, view or panel is absent.
 */
#include "core/BodyPartsController.h"

#include "core/BodyPartsViewer.h"
#include "core/RootView.h"
#include "core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Main::Controller {

namespace {
View::BodyPartsViewer* Panel(const Scene* root) { return root && root->view ? root->view->bodyPartsViewer : nullptr; }
}  // namespace

void BodyPartsController::OpenBodyPartsViewer() {
    if (View::BodyPartsViewer* panel = Panel(scene())) {
        panel->gameObject().SetActive(true);
        // Repainted on opening, so the images match the parts' present visibility.
        panel->Refresh();
    }
}

void BodyPartsController::CloseBodyPartsViewer() {
    if (View::BodyPartsViewer* panel = Panel(scene())) panel->gameObject().SetActive(false);
}

}  // namespace Main::Controller
