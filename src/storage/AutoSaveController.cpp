/*
 * Looks up the cape and character once, then saves whichever exist on a repeating timer, the first
 * time one full period after Start().
 */
#include "storage/AutoSaveController.h"

#include "core/Cape.h"
#include "core/Character.h"
#include "core/RootView.h"
#include "core/Scene.h"

namespace Main::Controller {

void AutoSaveController::Start() {
    if (Scene* root = scene(); root && root->view) {
        cape = root->view->cape;
        character = root->view->character;
    }
    // Started even when no view was found; AutoSave() then skips the null pointers.
    InvokeRepeating("AutoSave", kPeriodSeconds, kPeriodSeconds, &AutoSaveController::AutoSave);
}

void AutoSaveController::AutoSave() {
    if (cape) cape->AutoSave();
    if (character) character->AutoSave();
}

}  // namespace Main::Controller
