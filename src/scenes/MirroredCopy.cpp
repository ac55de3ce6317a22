#include "scenes/MirroredCopy.h"

#include "core/BodyPart.h"
#include "core/Pixel.h"
#include "core/TileAlias.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"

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
        // A copied tile can be hit and paints its original; a copied face shows where the
        // original's tiles are seen a second time.
        if (auto* tile = original.GetComponent<Main::View::Pixel>()) {
            copy.tag = original.tag;
            copy.AddComponent<Main::View::TileAlias>().original = tile;
            if (auto* collider = original.GetComponent<Engine::BoxCollider>())
                copy.AddComponent<Engine::BoxCollider>(collider->center(), collider->size());
        }
        if (auto* part = original.GetComponent<Main::View::BodyPart>())
            copy.AddComponent<Main::View::PartAlias>().original = part;
        CopyChildren(*child, copy.transform());
    }
}

void MirroredCopy::LateUpdate() {
    for (auto& [original, copy] : overlays) {
        if (original && copy && copy->activeSelf() != original->activeSelf()) copy->SetActive(original->activeSelf());
    }
}

}  // namespace Scenes
