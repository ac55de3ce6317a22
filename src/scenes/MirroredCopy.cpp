#include "scenes/MirroredCopy.h"

#include "core/Pixel.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/MeshRenderer.h"

namespace Scenes {

void MirroredCopy::Start() {
    if (source) CopyChildren(*source, transform());
}

void MirroredCopy::CopyChildren(const Engine::Transform& from, Engine::Transform& to) {
    for (const Engine::Transform* child : from.children()) {
        const Engine::SceneObject& original = child->gameObject();
        auto* renderer = original.GetComponent<Engine::MeshRenderer>();
        // Only tiles and the parts holding them; overlays such as grid lines stay single.
        if (renderer && !original.GetComponent<Main::View::Pixel>()) continue;
        Engine::SceneObject& copy = runtime().CreateObject(original.name, &to);
        copy.transform().SetLocalPosition(child->localPosition());
        copy.transform().SetLocalRotation(child->localRotation());
        copy.transform().SetLocalScale(child->localScale());
        if (renderer) copy.AddComponent<Engine::MeshRenderer>(renderer->mesh, renderer->material);
        CopyChildren(*child, copy.transform());
    }
}

}  // namespace Scenes
