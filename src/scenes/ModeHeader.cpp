/*
 * Keeps the cape's header text aside while body mode puts its own words in the shared header, then
 * puts back the latest.
 */
#include "scenes/ModeHeader.h"

#include "engine/ui/Text.h"
#include "scenes/PreviewStage.h"
#include "screens/MasterCanvas.h"

namespace Scenes {

void ModeHeader::CapeHeaderChanged(const std::string& text) { capeHeader = text; }

void ModeHeader::LateUpdate() {
    if (!master || !master->HeaderText) return;
    std::string& shown = master->HeaderText->text;
    if (!master->bodyMode()) {
        // Back from body mode: the cape's layout, also one announced meanwhile.
        if (inBodyMode) shown = capeHeader;
        inBodyMode = false;
        return;
    }
    // Saved on entering only; a later frame would save the body text instead.
    if (!inBodyMode) capeHeader = shown;
    inBodyMode = true;
    const char* wanted = stage && stage->paintingSkin ? kSkinText : kPreviewText;
    if (shown != wanted) shown = wanted;
}

}  // namespace Scenes
