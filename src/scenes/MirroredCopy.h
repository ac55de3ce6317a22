#pragma once
// Draws a mirror image of a model's tiles: the elytra's second wing. The copy shares every tile's
// mesh, so painting a tile shows on both wings; a hit on a copied tile paints its original.
// Overlays (the grid lines) are copied too and show while their originals show.

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

namespace Engine {
class SceneObject;
class Transform;
}

namespace Scenes {

class MirroredCopy : public Engine::Component {
public:
    // Wired: the subtree to copy. This object takes the copy; its own transform (a negative
    // scale on one axis) makes it a mirror image.
    Engine::Transform* source = nullptr;

protected:
    // Runs after the source's body parts have built their tiles (it is created after them).
    void Start() override;
    void LateUpdate() override;

private:
    std::vector<std::pair<Engine::WeakRef<Engine::SceneObject>, Engine::WeakRef<Engine::SceneObject>>> overlays;

    void CopyChildren(Engine::Transform& from, Engine::Transform& to);
};

}  // namespace Scenes
