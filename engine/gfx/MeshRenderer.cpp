/*
 * Registers a renderer in the RenderList while it is enabled, and gives it a mesh or material of
 * its own on request.
 */
#include "engine/gfx/MeshRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/gfx/RenderList.h"

namespace Engine {

namespace {

// Copy-on-write for the data a renderer shares with others.
template <typename T>
T& Unshare(std::shared_ptr<T>& shared) {
    if (!shared) {
        shared = std::make_shared<T>();
    } else if (shared.use_count() > 1) {
        // Only this renderer's pointer moves to the copy; other holders keep the old object. A
        // copied material still shares its texture.
        shared = std::make_shared<T>(*shared);
    }
    return *shared;
}

}  // namespace

Mesh& MeshRenderer::MakeMeshUnique() { return Unshare(mesh); }

Material& MeshRenderer::MakeMaterialUnique() { return Unshare(material); }

void MeshRenderer::OnEnable() { runtime().GetService<RenderList>().Add(*this); }

void MeshRenderer::OnDisable() { runtime().GetService<RenderList>().Remove(*this); }

}  // namespace Engine
