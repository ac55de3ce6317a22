#include "scenes/MirroredCopy.h"

#include "core/Pixel.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/MeshRenderer.h"

namespace Scenes {

void MirroredCopy::Start() {
    if (source) CopyChildren(*source, transform());
}

void MirroredCopy::CopyChildren(Engine::Transform& from, Engine::Transform& to) {
    for (Engine::Transform* child : from.children()) {
        Engine::SceneObject& original = child->gameObject();
        auto* renderer = original.GetComponent<Engine::MeshRenderer>();
        Engine::SceneObject& copy = runtime().CreateObject(original.name, &to);
        // An overlay (a renderer that is not a tile) is switched on and off with its original.
        if (renderer && !original.GetComponent<Main::View::Pixel>()) {
            overlays.emplace_back(&original, &copy);
            copy.SetActive(original.activeSelf());
        }
        copy.transform().SetLocalPosition(child->localPosition());
        copy.transform().SetLocalRotation(child->localRotation());
        copy.transform().SetLocalScale(child->localScale());
        if (renderer) copy.AddComponent<Engine::MeshRenderer>(renderer->mesh, renderer->material);
        CopyChildren(*child, copy.transform());
    }
}

void MirroredCopy::LateUpdate() {
    for (auto& [original, copy] : overlays) {
        if (original && copy && copy->activeSelf() != original->activeSelf()) copy->SetActive(original->activeSelf());
    }
}

}  // namespace Scenes
