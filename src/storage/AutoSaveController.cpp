#include "storage/AutoSaveController.h"

#include "core/Cape.h"
#include "core/RootView.h"
#include "core/Scene.h"

namespace Main::Controller {

void AutoSaveController::Start() {
    if (Scene* root = scene(); root && root->view) cape = root->view->cape;
    InvokeRepeating("AutoSave", kPeriodSeconds, kPeriodSeconds, &AutoSaveController::AutoSave);
}

void AutoSaveController::AutoSave() {
    if (cape) cape->AutoSave();
}

}  // namespace Main::Controller
