#pragma once
// A stand-alone grid of cells showing a texture's pixels as material colours.

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/gfx/Texture.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

class PixelVisulizer : public Engine::Component {
public:
    // Builds one cell (an object with a renderer) under the parent.
    using CellFactory = std::function<Engine::SceneObject&(Engine::Transform& parent)>;

    CellFactory CellTemplate;  // authored
    int gridSizeX = 0;
    int gridSizeY = 0;
    float cellSize = 1.0f;
    glm::vec3 offset{0.0f};
    Engine::Transform* Parent = nullptr;
    std::vector<std::vector<Engine::SceneObject*>> Pixelreference;  // [i][j]
    std::shared_ptr<Engine::Texture> capeTexture;

    void CreateGrid();
    void ApplyTextureOnGrid();
    void DestoyGrid();

protected:
    void Start() override { CreateGrid(); }
};
