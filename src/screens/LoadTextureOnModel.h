#pragma once
// A 3D cape-and-elytra model of the collection that wears one design as its texture. A press on
// the model's pieces (as its camera sees them, and not on a widget) is its tap: the design opens in
// the collection's big view.

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/gfx/Texture.h"

namespace Engine {
class Camera;
class SceneObject;
}  // namespace Engine

namespace Main::View {

class CapeEltraView;

class LoadTextureOnModel : public Engine::Component {
public:
    CapeEltraView* CEV = nullptr;            // authored
    std::vector<Engine::SceneObject*> cape;  // authored: pieces with one renderer each
    std::shared_ptr<Engine::Texture> assignTexture;
    Engine::Camera* eye = nullptr;  // authored: the camera that shows the model
    bool tappable = true;           // authored: the big view's model only turns

    // Puts the picture on every piece, point-sampled, or hides the pieces when there is none.
    void SetSkinOnclick(const std::shared_ptr<Engine::Texture>& texture);
    void OnMouseDown();

    // Whether a ray from the eye through the screen point strikes one of the shown pieces.
    bool IsUnder(glm::vec2 screenPoint) const;

protected:
    void Update() override;
};

}  // namespace Main::View
