#include "core/PointerTool.h"

#include <algorithm>

#include "core/Pixel.h"
#include "core/PointerOverUi.h"
#include "core/RootController.h"
#include "core/Scene.h"
#include "core/TileAlias.h"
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

namespace {

// A copy of a tile that is not drawn (its original is hidden): the ray passes through it.
bool HiddenCopy(const Engine::RaycastHit& hit) {
    auto* alias = hit.gameObject->GetComponent<View::TileAlias>();
    return alias && (!alias->original || alias->original->a < 1.0f);
}

}  // namespace

View::Pixel* TileHitBy(Engine::Runtime& runtime, const Engine::Ray& ray) {
    auto hit = Engine::Physics::Raycast(runtime, ray);
    if (hit && HiddenCopy(*hit)) {
        auto hits = Engine::Physics::RaycastAll(runtime, ray);
        std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
        auto first = std::find_if(hits.begin(), hits.end(), [](const auto& h) { return !HiddenCopy(h); });
        hit = first == hits.end() ? std::nullopt : std::optional<Engine::RaycastHit>(*first);
    }
    if (!hit || hit->tag() != "Pixel") return nullptr;
    if (auto* tile = hit->gameObject->GetComponent<View::Pixel>()) return tile;
    // A tile drawn a second time (the elytra's mirrored wing) paints the tile it shows.
    auto* alias = hit->gameObject->GetComponent<View::TileAlias>();
    return alias ? alias->original : nullptr;
}

View::Pixel* PointerTool::HitTile(const Engine::Ray& ray) const { return TileHitBy(runtime(), ray); }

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
