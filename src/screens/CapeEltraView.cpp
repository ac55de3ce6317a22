/*
 * Shows ready-made designs page by page and takes one of them into the big view, the editor or the
 * gallery. Paging puts one design on each model; SelectCape remembers a picture, and the big view,
 * the edit calls and the save all work on that remembered picture, so it has to be selected first.
 * Saving is split in two: SaveGallery advances the stored number and asks for the ad, and
 * AfterSaveAd writes the picture once the ad's outcome is known.
 */
#include "screens/CapeEltraView.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/CapeController.h"
#include "core/UndoRedoController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Text.h"
#include "promo/ads/KorvelAd.h"
#include "screens/LoadTextureOnModel.h"
#include "screens/MasterCanvas.h"
#include "screens/PageArrow.h"
#include "screens/ToastManager.h"

namespace Main::View {

namespace {
using Gate = KorvelSdk::KorvelAd::Gate;

void Show(const std::vector<Engine::SceneObject*>& objects, bool shown) {
    // Unwired entries in the lists are skipped.
    for (Engine::SceneObject* object : objects) {
        if (object) object->SetActive(shown);
    }
}
}  // namespace

void CapeEltraView::OnEnable() {
    LoadCapeElytraData(currentPageIndex);
    if (!activatedOnce) {
        activatedOnce = true;
        // The index of the last page, counted from 0: 70 items give 70 / 6 = 11, whose first
        // design is number 66. A negative count is taken as 0.
        MaxPage = std::max(0, MaxItem) / kItemsPerPage;
        ShowPageArrowAvailable(nextArrow, currentPageIndex < MaxPage);
    }
}

void CapeEltraView::LoadCapeElytraData(int capePageIndex) {
    if (aageTxt) aageTxt->text = "Page " + std::to_string(capePageIndex + 1);
    ShowPageArrowAvailable(previousArrow, capePageIndex > 0);
    // On the first activation MaxPage is not worked out yet, so the next arrow is shown for the
    // moment and OnEnable sets it properly right after.
    ShowPageArrowAvailable(nextArrow, !activatedOnce || capePageIndex < MaxPage);
    for (size_t i = 0; i < CapeItem.size(); ++i) {
        LoadTextureOnModel* model = CapeItem[i].Elytra;
        if (!model) continue;
        // In 64 bits: the page index can come from a script.
        long long number = static_cast<long long>(capePageIndex) * kItemsPerPage + static_cast<long long>(i);
        std::shared_ptr<Engine::Texture> design;
        // Slot 2 of page 4 shows design 4 * 6 + 2 = 26. A number that is negative or too big for
        // an int leaves the design null, and the model is still told, so that it does not go on
        // wearing the previous page's picture.
        if (number >= 0 && number <= std::numeric_limits<int>::max()) design = designs.Design(runtime(), int(number));
        model->SetSkinOnclick(design);
    }
}

void CapeEltraView::NextPage() {
    // Paging stops at both ends and does not wrap. A press at the end reloads the same page.
    currentPageIndex = std::min(currentPageIndex + 1, MaxPage);
    LoadCapeElytraData(currentPageIndex);
    KorvelSdk::KorvelAd::Pass(runtime(), Gate::Timer);
}

void CapeEltraView::PreviousPage() {
    currentPageIndex = std::max(currentPageIndex - 1, 0);
    LoadCapeElytraData(currentPageIndex);
    KorvelSdk::KorvelAd::Pass(runtime(), Gate::Timer);
}

bool CapeEltraView::bigViewShown() const {
    // One active object of the big view is enough.
    return std::any_of(CapeSelectedView.begin(), CapeSelectedView.end(),
                       [](const Engine::SceneObject* object) { return object && object->activeSelf(); });
}

void CapeEltraView::OpenSelectedCapeBigView() {
    Show(CapeSelectedView, true);
    Show(CapeCollectionView, false);
    if (CapeSelectedItem.Elytra) CapeSelectedItem.Elytra->SetSkinOnclick(texture2DSelected);
    if (selectedTitle) {
        // The number is found by the texture's identity. A picture the collection does not know
        // has a negative number and is headed just "Design"; number 11 is headed "Design 12",
        // followed by its name if it has one.
        int number = designs.NumberOf(texture2DSelected.get());
        std::string name = number < 0 ? std::string() : designs.Name(runtime(), number);
        selectedTitle->text = number < 0 ? "Design" : "Design " + std::to_string(number + 1);
        if (!name.empty()) selectedTitle->text += ": " + name;
    }
    KorvelSdk::KorvelAd::Pass(runtime(), Gate::Timer);
}

void CapeEltraView::BackSelectedCapeBigView() {
    Show(CapeSelectedView, false);
    Show(CapeCollectionView, true);
    KorvelSdk::KorvelAd::Pass(runtime(), Gate::Timer);
}

void CapeEltraView::SelectCape(const std::shared_ptr<Engine::Texture>& texture) { texture2DSelected = texture; }

void CapeEltraView::OpenInEditor(bool asElytra) {
    // The undo steps belong to the picture that is about to go, so they are dropped before the new
    // one arrives. This and the return to the editor happen even when no design is selected.
    if (auto* undo = Main::Controller::UndoRedoController::Instance(runtime())) undo->InitStacks();
    if (texture2DSelected) {
        if (CapeController* capes = CapeController::Instance(runtime())) {
            if (asElytra) {
                capes->ChangePickElytraTexture(texture2DSelected);
            } else {
                capes->ChangePickCapeTexture(texture2DSelected);
            }
        }
    }
    if (MC) MC->OnClickBackFromCollectionView();
    KorvelSdk::KorvelAd::Pass(runtime(), Gate::Forced);
}

void CapeEltraView::EditCape() { OpenInEditor(false); }

void CapeEltraView::EditElytra() { OpenInEditor(true); }

int CapeEltraView::LastSavedIndex() const { return CapeCollection::LastSavedIndex(runtime()); }

void CapeEltraView::SetLastSavedIndex(int value) { CapeCollection::SetLastSavedIndex(runtime(), value); }

void CapeEltraView::SaveGallery() {
    // The number is advanced and stored before the ad, and AfterSaveAd reads it back for the file.
    // A refused ad or a failed save therefore uses up a number.
    SetLastSavedIndex(Engine::CountUp(LastSavedIndex()));
    // The answer can come after this view is destroyed; the weak reference then turns it into
    // nothing.
    KorvelSdk::KorvelAd::Pass(runtime(), Gate::Forced, [self = Engine::WeakRef<CapeEltraView>(this)](bool shown) {
        if (self) self->AfterSaveAd(shown);
    });
}

void CapeEltraView::AfterSaveAd(bool shown) {
    if (!shown) {
        if (ToastManager* toasts = ToastManager::Instance(runtime())) toasts->ShowTost("Ad is not Loaded");
        return;
    }
    // The selection is read now and not when the button was pressed, so a design selected in
    // between is the one saved.
    if (!texture2DSelected) {
        Engine::Log::Error("No Texture for save");
        return;
    }
    auto saved = CapeCollection::SaveToGallery(runtime(), *texture2DSelected, LastSavedIndex());
    if (!saved) {
        // Not reported to the user; the log says why.
        Engine::Log::Error("cannot save the design to the gallery: {}", saved.error().message);
        return;
    }
    // Reached only when the picture was really saved.
    if (succesfullPooup) succesfullPooup->SetActive(true);
}

}  // namespace Main::View
