#include "core/PointerTool.h"

#include "core/Pixel.h"
#include "core/PointerOverUi.h"
#include "core/RootController.h"
#include "core/Scene.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

namespace Main::Controller {

void PointerTool::Start() {
    if (Scene* rootScene = scene()) root = rootScene->controller;
}

bool PointerTool::IsPointerOverUIObject() const { return PointerOverUi(runtime(), root); }

std::optional<Engine::Ray> PointerTool::PointerRay() const {
    Engine::Camera* camera = Engine::Camera::Main(runtime());
    if (!camera) return std::nullopt;
    return camera->ScreenPointToRay(runtime().GetService<Engine::Input>().mousePosition());
}

View::Pixel* PointerTool::HitTile(const Engine::Ray& ray) const {
    auto hit = Engine::Physics::Raycast(runtime(), ray);
    if (!hit || hit->tag() != "Pixel") return nullptr;
    return hit->gameObject->GetComponent<View::Pixel>();
}

View::Pixel* PointerTool::TileUnderPointer() const {
    // Over the flat texture view the tile is that of the texel under the pointer.
    if (root && root->PointerOnTextureView()) return root->tileInTextureView ? root->tileInTextureView() : nullptr;
    if (IsPointerOverUIObject()) return nullptr;
    auto ray = PointerRay();
    return ray ? HitTile(*ray) : nullptr;
}

void HeldTileTool::Update() {
    if (!runtime().GetService<Engine::Input>().world().GetMouseButton(0) || !root || !root->AllowAction()) return;
    if (View::Pixel* tile = TileUnderPointer()) Act(*tile);
}

}  // namespace Main::Controller
