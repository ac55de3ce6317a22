/*
 * Handles the palette's two ways out: both click and hide the screen, and the free-picker route
 * then asks the colour controller to open the picker, ending quietly when the scene has no such
 * controller.
 */
#include "screens/ColorGridCanvas.h"

#include "core/ColorController.h"
#include "core/RootController.h"
#include "core/Scene.h"
#include "core/SoundController.h"
#include "engine/core/SceneObject.h"

namespace Main::View {

namespace {

void PlayClick(const Scene* root) {
    if (root && root->controller && root->controller->sound) root->controller->sound->PlayClickSound();
}

}  // namespace

void ColorGridCanvas::ClickButtonCancel() {
    PlayClick(scene());
    gameObject().SetActive(false);
}

void ColorGridCanvas::ClickButtonMoreColor() {
    Scene* root = scene();
    PlayClick(root);
    gameObject().SetActive(false);
    if (root && root->controller && root->controller->color) root->controller->color->OpenColorPicker();
}

}  // namespace Main::View
