#pragma once
// The panel that shows and hides the character's body parts: one image per part, green while
// the part is shown and red while it is hidden.

#include "core/SceneElement.h"
#include "engine/gfx/Color.h"

namespace Engine {
class Image;
class Transform;
}  // namespace Engine

namespace Main::View {

class BodyPartsViewer : public SceneElement {
public:
    // Authored.
    Engine::Image* head = nullptr;
    Engine::Image* body = nullptr;
    Engine::Image* leftArm = nullptr;
    Engine::Image* rightArm = nullptr;
    Engine::Image* leftLeg = nullptr;
    Engine::Image* rightLeg = nullptr;

    void Refresh();
    static Engine::Color GetColor(const Engine::Transform* part);
    static void Toggle(Engine::Transform* part);
    void ToggleHead();
    void ToggleBody();
    void ToggleLeftArm();
    void ToggleRightArm();
    void ToggleLeftLeg();
    void ToggleRightLeg();
    void ClickButtonOk();

private:
    void ToggleAndRefresh(Engine::Transform* part);
    void PlayClickSound();
};

}  // namespace Main::View
