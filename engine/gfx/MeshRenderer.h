#pragma once
// Draws a mesh with a material at its object's transform. Visible while enabled on an object
// active in the hierarchy; only then is it in the RenderList.

#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"

namespace Engine {

class RenderList;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : mesh(std::move(mesh)), material(std::move(material)) {}

    // The mesh, copied first if anyone else holds it, so that changes made through it (a painted
    // tile's colours) show on this renderer only. A renderer without a mesh gets an empty one.
    Mesh& MakeMeshUnique();
    // The same for the material (a cell tinted on its own).
    Material& MakeMaterialUnique();

    bool visible() const { return isActiveAndEnabled(); }

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderList;
    int listIndex = -1;  // position in the RenderList while registered
};

}  // namespace Engine
