/*
 * Keeps a cell's colour in step with its image and, on a tap, hands the stored colour to the
 * scene's controller and views. Each target is tested for null on its own, so a scene lacking one
 * still updates the others.
 */
#include "screens/ColorCell.h"

#include "core/ColorController.h"
#include "core/RootController.h"
#include "core/RootView.h"
#include "core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "screens/ColorGridCanvas.h"
#include "screens/ColorPickerNewCanvas.h"

namespace Main::View {

void ColorCell::SetColor(Engine::Color value) {
    color = value;
    if (auto* image = gameObject().GetComponent<Engine::Image>()) image->color = value;
}

void ColorCell::ClickCell() {
    Scene* root = scene();
    if (!root) return;
    if (root->controller && root->controller->color) root->controller->color->UpdateCurrentColor(color);
    if (root->view && root->view->colorGridCanvas) root->view->colorGridCanvas->gameObject().SetActive(false);
    if (root->view && root->view->colorPickerNew) root->view->colorPickerNew->SyncOutsideColor(color);
}

}  // namespace Main::View
