/*
 * Flips the visibility of the character's six outer-layer parts as one group, with clothingOn as
 * the state. Start sets the flag on and then toggles it, so the parts begin hidden.
 */
#include "core/ClothingController.h"

#include "core/RootView.h"
#include "core/Scene.h"
#include "engine/core/SceneObject.h"
#include "core/Character.h"

namespace Main::Controller {

void ClothingController::Start() {
    clothingOn = true;
    ToggleClothing();
}

void ClothingController::ToggleClothing() {
    clothingOn = !clothingOn;
    Scene* root = scene();
    View::Character* character = root && root->view ? root->view->character : nullptr;
    // The flag has already flipped here, so it changes even without a character.
    if (!character) return;
    for (Engine::Transform* part : {character->headCloth, character->bodyCloth, character->leftArmCloth,
                                    character->rightArmCloth, character->leftLegCloth, character->rightLegCloth}) {
        if (part) part->gameObject().SetActive(clothingOn);
    }
}

}  // namespace Main::Controller
