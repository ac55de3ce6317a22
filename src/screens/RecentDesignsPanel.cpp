/*
 * Fills a fixed set of cells from the stored history and sends a clicked design back into the
 * editor. Open takes a fresh list and keeps it in entries; Reopen indexes that same list, so a
 * click matches what the user sees. The picture files are read through a history object made anew
 * for each use.
 */
#include "screens/RecentDesignsPanel.h"

#include <ctime>

#include "core/Cape.h"
#include "core/CapeController.h"
#include "core/CapeResolution.h"
#include "core/Character.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/ToastManager.h"

namespace Main::View {

namespace {

const char* LayoutName(int layout) {
    // Tested before the cast, as the switch below handles cape and elytra layouts only.
    if (layout == Storage::RecentDesigns::kSkinLayout) return "skin 64x64";
    switch (CapeResolution(layout)) {
        case CapeResolution::C2217: return "cape 22x17";
        case CapeResolution::C6432: return "cape 64x32";
        case CapeResolution::C512256: return "cape 512x256";
        case CapeResolution::Elytra6432: return "Elytra 64x32";
    }
    return "design";
}

}  // namespace

std::string RecentDesignsPanel::Caption(const Storage::RecentDesign& design) {
    std::time_t when = std::time_t(design.time);
    std::tm local{};
    char stamp[32] = "";
    // If the time cannot be converted, the stamp stays empty and the caption ends after the line
    // break.
    if (localtime_r(&when, &local)) std::strftime(stamp, sizeof stamp, "%d %b %H:%M", &local);
    return std::string(LayoutName(design.layout)) + "\n" + stamp;
}

Storage::RecentDesigns RecentDesignsPanel::History() const {
    return Storage::RecentDesigns(runtime().GetService<Engine::Platform>().persistentDataPath());
}

bool RecentDesignsPanel::isOpen() const { return gameObject().activeSelf(); }

void RecentDesignsPanel::Open() {
    Storage::RecentDesigns history = History();
    entries = history.List();
    for (size_t n = 0; n < cells.size(); ++n) {
        Cell& cell = cells[n];
        // With 3 entries and 8 cells, cells 0 to 2 are filled and the rest hidden; entries beyond
        // the last cell are not displayed.
        bool used = n < entries.size();
        if (cell.object) cell.object->SetActive(used);
        if (!used) continue;
        auto picture = history.Load(entries[n]);
        if (cell.picture) {
            if (picture) {
                auto preview = Storage::RecentDesigns::Preview(**picture, entries[n].layout);
                preview->filterMode = Engine::FilterMode::Point;
                cell.picture->sprite = Engine::Sprite::Whole(preview);
            } else {
                // Clears what an earlier opening left in this cell, so an unreadable design does
                // not appear under another one's picture. Its label is still set.
                cell.picture->sprite = {};
            }
        }
        if (cell.label) cell.label->text = Caption(entries[n]);
    }
    if (emptyText) emptyText->text = entries.empty() ? "Nothing yet: a design is kept here when a new one replaces it." : "";
    gameObject().SetActive(true);
}

void RecentDesignsPanel::Close() { gameObject().SetActive(false); }

void RecentDesignsPanel::Reopen(int index) {
    if (index < 0 || index >= int(entries.size())) return;
    // Taken by value, so the design stays usable below even if entries is rebuilt meanwhile.
    Storage::RecentDesign design = entries[size_t(index)];
    // Read before the import further down, which sets the current design aside and so changes the
    // history.
    auto picture = History().Load(design);
    Close();
    if (!picture) {
        Engine::Log::Error("cannot reopen {}: {}", design.file, picture.error().message);
        if (ToastManager* toasts = ToastManager::Instance(runtime())) toasts->ShowTost("That design could not be read");
        return;
    }
    if (design.layout == Storage::RecentDesigns::kSkinLayout) {
        if (character) character->HandleTexture(*picture);
        return;
    }
    CapeController* capes = CapeController::Instance(runtime());
    if (!capes) return;
    if (CapeResolution(design.layout) == CapeResolution::Elytra6432) {
        capes->ChangePickElytraTexture(*picture);
    } else {
        capes->ChangePickCapeTexture(*picture);
    }
}

}  // namespace Main::View
