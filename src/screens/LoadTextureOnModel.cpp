/*
 * Dresses the model in one texture and turns a press on it into opening that design. Update
 * filters the press, IsUnder tests it with a ray from the eye camera, and OnMouseDown hands the
 * remembered texture to CEV.
 */
#include "screens/LoadTextureOnModel.h"

#include <algorithm>

#include "core/PointerOverUi.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "screens/CapeEltraView.h"

namespace Main::View {

void LoadTextureOnModel::SetSkinOnclick(const std::shared_ptr<Engine::Texture>& texture) {
    // Without a texture the pieces are hidden and assignTexture keeps its earlier value; hidden
    // pieces fail the test in IsUnder, so Update does not act on presses there.
    if (!texture) {
        for (Engine::SceneObject* piece : cape) {
            if (piece) piece->SetActive(false);
        }
        return;
    }
    texture->filterMode = Engine::FilterMode::Point;
    assignTexture = texture;
    for (Engine::SceneObject* piece : cape) {
        if (!piece) continue;
        piece->SetActive(true);
        if (auto* renderer = piece->GetComponent<Engine::MeshRenderer>(); renderer && renderer->material) {
            // This writes into the material itself, so whatever else uses the same material
            // changes too.
            renderer->material->mainTexture = texture;
        }
    }
}

void LoadTextureOnModel::OnMouseDown() {
    Engine::Log::Info("OnMouseDown");
    if (!assignTexture || !CEV) return;
    CEV->texture2DSelected = assignTexture;
    CEV->OpenSelectedCapeBigView();
}

bool LoadTextureOnModel::IsUnder(glm::vec2 screenPoint) const {
    if (!eye) return false;
    auto hit = Engine::Physics::Raycast(runtime(), eye->ScreenPointToRay(screenPoint));
    // The struck object must itself be listed in cape; a hit on a child of a piece counts as a
    // miss.
    return hit && hit->gameObject->ActiveInHierarchy() &&
           std::find(cape.begin(), cape.end(), hit->gameObject) != cape.end();
}

void LoadTextureOnModel::Update() {
    if (!tappable) return;
    Engine::Input& input = runtime().GetService<Engine::Input>();
    if (!input.GetMouseButtonDown(0) || Main::PointerOverUi(runtime())) return;
    if (IsUnder(input.mousePosition())) OnMouseDown();
}

}  // namespace Main::View
