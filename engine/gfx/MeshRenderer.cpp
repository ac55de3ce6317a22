#include "engine/gfx/MeshRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/gfx/RenderList.h"

namespace Engine {

Mesh& MeshRenderer::MakeMeshUnique() {
    if (!mesh) {
        mesh = std::make_shared<Mesh>();
    } else if (mesh.use_count() > 1) {
        mesh = std::make_shared<Mesh>(*mesh);
    }
    return *mesh;
}

void MeshRenderer::OnEnable() { runtime().GetService<RenderList>().Add(*this); }

void MeshRenderer::OnDisable() { runtime().GetService<RenderList>().Remove(*this); }

}  // namespace Engine
