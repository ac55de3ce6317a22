/*
 * Turns clicks on the panel into visibility changes of the character's parts and mirrors the
 * result in the images' colours. Each part button looks up the character, flips that part's active
 * flag, plays the click sound and repaints all six images. The panel stores no visibility of its
 * own: the parts' flags are the single source, read again at each Refresh.
 */
#include "core/BodyPartsViewer.h"

#include "core/BodyPartsController.h"
#include "core/RootController.h"
#include "core/RootView.h"
#include "core/Scene.h"
#include "core/SoundController.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "core/Character.h"

namespace Main::View {

namespace {
void Paint(Engine::Image* image, const Engine::Transform* part) {
    if (image) image->color = BodyPartsViewer::GetColor(part);
}

Character* SceneCharacter(const Scene* root) { return root && root->view ? root->view->character : nullptr; }
}  // namespace

Engine::Color BodyPartsViewer::GetColor(const Engine::Transform* part) {
    // Reads the part's own flag, so a shown part under an inactive parent still counts as green. A
    // null part gives red.
    return part && part->gameObject().activeSelf() ? Engine::Color::Green() : Engine::Color::Red();
}

void BodyPartsViewer::Toggle(Engine::Transform* part) {
    if (part) part->gameObject().SetActive(!part->gameObject().activeSelf());
}

void BodyPartsViewer::Refresh() {
    Character* character = SceneCharacter(scene());
    if (!character) return;
    Paint(head, character->head);
    Paint(body, character->body);
    Paint(leftArm, character->leftArm);
    Paint(rightArm, character->rightArm);
    Paint(leftLeg, character->leftLeg);
    Paint(rightLeg, character->rightLeg);
}

void BodyPartsViewer::PlayClickSound() {
    Scene* root = scene();
    if (root && root->controller && root->controller->sound) root->controller->sound->PlayClickSound();
}

void BodyPartsViewer::ToggleAndRefresh(Engine::Transform* part) {
    // The flag must flip before Refresh, which reads it to choose the colours. A null part flips
    // nothing, yet the sound and repaint still happen.
    Toggle(part);
    PlayClickSound();
    Refresh();
}

void BodyPartsViewer::ToggleHead() {
    // Without a character the click has no effect, not even the sound.
    if (Character* c = SceneCharacter(scene())) ToggleAndRefresh(c->head);
}
void BodyPartsViewer::ToggleBody() {
    if (Character* c = SceneCharacter(scene())) ToggleAndRefresh(c->body);
}
void BodyPartsViewer::ToggleLeftArm() {
    if (Character* c = SceneCharacter(scene())) ToggleAndRefresh(c->leftArm);
}
void BodyPartsViewer::ToggleRightArm() {
    if (Character* c = SceneCharacter(scene())) ToggleAndRefresh(c->rightArm);
}
void BodyPartsViewer::ToggleLeftLeg() {
    if (Character* c = SceneCharacter(scene())) ToggleAndRefresh(c->leftLeg);
}
void BodyPartsViewer::ToggleRightLeg() {
    if (Character* c = SceneCharacter(scene())) ToggleAndRefresh(c->rightLeg);
}

void BodyPartsViewer::ClickButtonOk() {
    PlayClickSound();
    Scene* root = scene();
    if (root && root->controller && root->controller->bodyParts) root->controller->bodyParts->CloseBodyPartsViewer();
}

}  // namespace Main::View
