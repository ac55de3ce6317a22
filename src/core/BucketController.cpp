#include "core/BucketController.h"

#include "core/BodyPart.h"
#include "core/ColorController.h"
#include "core/Pixel.h"
#include "core/RootController.h"
#include "core/Scene.h"

namespace Main::Controller {

void BucketController::Act(View::Pixel& tile) {
    Scene* rootScene = scene();
    if (!tile.parent || !rootScene || !rootScene->controller || !rootScene->controller->color) return;
    tile.parent->PainAllPixels(rootScene->controller->color->currentColor);
}

}  // namespace Main::Controller
