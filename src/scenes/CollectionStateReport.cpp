/*
 * Writes what the collection and the cape catalogue currently show into two entries of the state
 * dump. Either screen may be absent: a null pointer leaves its key out. Pictures are reported as
 * numbers, found by comparing texture pointers, and a slot without a known picture becomes null,
 * so its neighbours keep their positions.
 */
#include "scenes/CollectionStateReport.h"

#include <nlohmann/json.hpp>

#include "core/CapeController.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/CapeCatalogue.h"
#include "screens/CapeEltraView.h"
#include "screens/LoadTextureOnModel.h"

namespace Scenes {

namespace {

// One active piece is enough; a null model and null pieces count as hidden.
bool Shown(const Main::View::LoadTextureOnModel* model) {
    if (!model) return false;
    for (const Engine::SceneObject* piece : model->cape) {
        if (piece && piece->activeSelf()) return true;
    }
    return false;
}

// The design number a picture of the collection is, or null.
nlohmann::json DesignOf(Main::View::CapeEltraView& view, const std::shared_ptr<Engine::Texture>& texture) {
    // A negative number means the texture is not among the designs.
    int number = view.designs.NumberOf(texture.get());
    return number < 0 ? nlohmann::json() : nlohmann::json(number);
}

}  // namespace

void CollectionStateReport::AddToDump(nlohmann::json& state) const {
    if (view) {
        nlohmann::json slots = nlohmann::json::array();
        for (const auto& item : view->CapeItem) {
            // Shown is false for a null model, so assignTexture is read only where a model exists.
            // A hidden model gives null even if it still holds a texture.
            slots.push_back(Shown(item.Elytra) ? DesignOf(*view, item.Elytra->assignTexture) : nlohmann::json());
        }
        // The big view's design and title are written even while it is hidden, so read them
        // together with its visible flag.
        state["collection"] = {
            {"visible", view->gameObject().ActiveInHierarchy()},
            {"page", view->aageTxt ? view->aageTxt->text : ""},
            {"pageIndex", view->currentPageIndex},
            {"maxPage", view->MaxPage},
            {"slots", std::move(slots)},
            {"bigView",
             {{"visible", view->gameObject().ActiveInHierarchy() && view->bigViewShown()},
              {"design", DesignOf(*view, view->texture2DSelected)},
              {"title", view->selectedTitle ? view->selectedTitle->text : ""}}},
            {"savedPopup", view->succesfullPooup && view->succesfullPooup->activeSelf()},
        };
    }
    if (catalogue) {
        CapeController* capes = CapeController::Instance(catalogue->runtime());
        nlohmann::json slots = nlohmann::json::array();
        for (const Engine::Image* image : catalogue->images) {
            int index = -1;
            for (size_t n = 0; image && n < catalogue->capImages.size(); ++n) {
                // The loop runs on after a match, so the last equal texture counts: matches at 2
                // and 5 give 5.
                if (catalogue->capImages[n].texture == image->sprite.texture) index = int(n);
            }
            slots.push_back(index < 0 ? nlohmann::json() : nlohmann::json(index));
        }
        state["catalogue"] = {{"visible", catalogue->gameObject().ActiveInHierarchy()},
                              {"page", capes ? capes->pageNum : 0},
                              {"pageText", catalogue->pagenumText ? catalogue->pagenumText->text : ""},
                              {"slots", std::move(slots)}};
    }
}

}  // namespace Scenes
