#pragma once
// Draws a mirror image of a model's tiles: the elytra's second wing. The copy shares every tile's
// mesh, so painting a tile shows on both wings; the copy has no colliders and cannot be painted.

#include "engine/core/Component.h"

namespace Engine {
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

private:
    void CopyChildren(const Engine::Transform& from, Engine::Transform& to);
};

}  // namespace Scenes
