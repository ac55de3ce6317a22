/*
 * Keeps mesh renderers in a vector with constant-time joining and leaving, as each renderer stores
 * its own slot and a negative slot means absent; cameras are searched linearly and keep their
 * order.
 */
#include "engine/gfx/RenderList.h"

#include <algorithm>

#include "engine/gfx/MeshRenderer.h"

namespace Engine {

void RenderList::Add(MeshRenderer& renderer) {
    if (renderer.listIndex >= 0) return;
    renderer.listIndex = static_cast<int>(rendererList.size());
    rendererList.push_back(&renderer);
    ++membershipVersion;
}

void RenderList::Remove(MeshRenderer& renderer) {
    int index = renderer.listIndex;
    if (index < 0) return;
    MeshRenderer* last = rendererList.back();
    rendererList[index] = last;
    last->listIndex = index;
    rendererList.pop_back();
    // Must follow the swap, which rewrites this index when the renderer is last.
    renderer.listIndex = -1;
    ++membershipVersion;
}

void RenderList::Add(Camera& camera) {
    if (std::find(cameraList.begin(), cameraList.end(), &camera) == cameraList.end()) cameraList.push_back(&camera);
}

void RenderList::Remove(Camera& camera) { std::erase(cameraList, &camera); }

}  // namespace Engine
