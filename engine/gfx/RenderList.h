#pragma once
// What the renderer draws: the mesh renderers and cameras that are enabled on objects active in
// the hierarchy. Components join and leave in their OnEnable/OnDisable, so a frame walks only
// visible renderers and never scans the scene.

#include <cstdint>
#include <vector>

#include "engine/core/Service.h"

namespace Engine {

class Runtime;
class MeshRenderer;
class Camera;

class RenderList : public Service {
public:
    explicit RenderList(Runtime&) {}

    // In no particular order (leaving swaps the last renderer into the gap).
    const std::vector<MeshRenderer*>& renderers() const { return rendererList; }
    // Bumped whenever a renderer joins or leaves, so cached draw batches know to rebuild.
    uint64_t version() const { return membershipVersion; }

    // In the order they were enabled; the renderer sorts them by depth.
    const std::vector<Camera*>& cameras() const { return cameraList; }

private:
    friend class MeshRenderer;
    friend class Camera;

    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(Camera& camera);
    void Remove(Camera& camera);

    std::vector<MeshRenderer*> rendererList;
    std::vector<Camera*> cameraList;
    uint64_t membershipVersion = 0;
};

}  // namespace Engine
