#pragma once
// One paintable tile: a small square whose four vertex colours show its colour. It is drawn only
// while its colour is fully opaque.

#include "core/SceneElement.h"
#include "engine/gfx/Color.h"

namespace Engine {
class Mesh;
class MeshRenderer;
}  // namespace Engine

namespace Main::View {

class BodyPart;

class Pixel : public SceneElement {
public:
    float r = 0, g = 0, b = 0, a = 0;      // current colour
    float r0 = 0, g0 = 0, b0 = 0, a0 = 0;  // colour at the last refresh from the texture
    int i = 0;                             // column in the body part
    int j = 0;                             // row in the body part
    BodyPart* parent = nullptr;
    bool isClothing = false;
    Engine::Mesh* myMesh = nullptr;  // this tile's own copy of the tile mesh
    Engine::MeshRenderer* myRenderer = nullptr;

    Engine::Color GetColor() const { return {r, g, b, a}; }
    Engine::Color GetDefaultColor() const { return {r0, g0, b0, a0}; }
    void ChangeColor(Engine::Color color);
    void SetDefaultColor(Engine::Color color);
    void RandomColor();
    void Erase();

protected:
    void Awake() override;
};

}  // namespace Main::View
