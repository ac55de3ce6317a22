/*
 * Turns pages of cape thumbnails. ShowPage stores the new page on the shared cape controller,
 * updates the label and arrows, and points capIndex at the page's first thumbnail; SetCapSkin then
 * fills the slots from there. Without a controller, paging does nothing.
 */
#include "screens/CapeCatalogue.h"

#include <string>

#include "core/CapeController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/PageArrow.h"

namespace Main::View {

void CapeCatalogue::Awake() { OnStartSetUp(); }

void CapeCatalogue::OnStartSetUp() {
    capIndex = 0;
    CapeController* capes = CapeController::Instance(runtime());
    int pageNum = capes ? capes->pageNum : 1;
    Engine::Log::Error("pageNum: {}", pageNum);
    if (pagenumText) pagenumText->text = std::to_string(pageNum);
    ShowArrows(pageNum);
    SetCapSkin();
}

void CapeCatalogue::ShowArrows(int pageNum) {
    CapeController* capes = CapeController::Instance(runtime());
    if (!capes) return;
    ShowPageArrowAvailable(previousArrow, capes->minPage < pageNum);
    ShowPageArrowAvailable(nextArrow, pageNum < capes->maxPage);
}

void CapeCatalogue::SetCapSkin() {
    for (Engine::Image* slot : images) {
        // With no thumbnails the slots keep their pictures.
        if (capImages.empty()) break;
        if (capIndex < 0 || capIndex >= int(capImages.size())) capIndex = int(capImages.size()) - 1;
        if (slot) slot->sprite = capImages[size_t(capIndex)];
        // The index stops at the last thumbnail, which gives the repeats: with 20 thumbnails page
        // 3 shows 16 to 19 and then 19 four more times. An empty slot pointer still uses up its
        // thumbnail.
        if (capIndex < int(capImages.size()) - 1) ++capIndex;
    }
}

void CapeCatalogue::ShowPage(int pageNum) {
    CapeController* capes = CapeController::Instance(runtime());
    if (!capes) return;
    capes->pageNum = pageNum;
    if (pagenumText) pagenumText->text = std::to_string(pageNum);
    // Pages count from 1 and thumbnails from 0, so page 3 starts at 3 * 8 - 8 = 16. Must be set
    // before SetCapSkin, which moves the index on.
    capIndex = pageNum * kSlotsPerPage - kSlotsPerPage;
    ShowArrows(pageNum);
    SetCapSkin();
}

void CapeCatalogue::OnClickNextButton() {
    CapeController* capes = CapeController::Instance(runtime());
    if (capes && capes->pageNum < capes->maxPage) ShowPage(capes->pageNum + 1);
}

void CapeCatalogue::OnClickPreviewButton() {
    CapeController* capes = CapeController::Instance(runtime());
    if (capes && capes->minPage < capes->pageNum) ShowPage(capes->pageNum - 1);
}

}  // namespace Main::View
