/*
 * Each button clicks and hides this chooser, and the palette and free-picker buttons then show
 * their screen, found through the root's view. If that screen is missing, the chooser still
 * closes.
 */
#include "screens/ColorOptionCanvas.h"

#include "core/RootController.h"
#include "core/RootView.h"
#include "core/Scene.h"
#include "core/SoundController.h"
#include "engine/core/SceneObject.h"
#include "screens/ColorGridCanvas.h"
#include "screens/ColorPickerNewCanvas.h"

namespace Main::View {

namespace {

void PlayClick(const Scene* root) {
    if (root && root->controller && root->controller->sound) root->controller->sound->PlayClickSound();
}

// The call needs the complete screen type, so the header of each screen passed here must be
// included above.
template <typename Screen>
void Show(Screen* screen) {
    if (screen) screen->gameObject().SetActive(true);
}

}  // namespace

void ColorOptionCanvas::ClickButtonGrid() {
    Scene* root = scene();
    PlayClick(root);
    gameObject().SetActive(false);
    if (root && root->view) Show(root->view->colorGridCanvas);
}

void ColorOptionCanvas::ClickButtonGradient() {
    Scene* root = scene();
    PlayClick(root);
    gameObject().SetActive(false);
    if (root && root->view) Show(root->view->colorPickerNew);
}

void ColorOptionCanvas::ClickButtonCancel() {
    PlayClick(scene());
    gameObject().SetActive(false);
}

}  // namespace Main::View
