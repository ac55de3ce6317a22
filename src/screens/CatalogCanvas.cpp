/*
 * Pages through a list of downloadable skins and hands the chosen one to the editor's model.
 * Refresh reads the list once, clears the slots and starts one download per slot; Load runs as a
 * coroutine and writes the outcome into the per-slot arrays, from which ShowSlot draws the marks,
 * picture and name. Each download has its own request number, by which a slot tells the answer it
 * waits for from an older one. ApplySkin takes the full skin kept beside the small front view made
 * by formattedSkin.
 */
#include "screens/CatalogCanvas.h"

#include <algorithm>
#include <cstring>

#include "core/RandomSkinController.h"
#include "core/RootController.h"
#include "core/Scene.h"
#include "core/SkinAddress.h"
#include "core/SoundController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/Texture.h"
#include "engine/services/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "promo/ads/KorvelAd.h"
#include "screens/NewCharacterController.h"

namespace Main::View {

namespace {

void SetShown(Engine::SceneObject* object, bool shown) {
    // Setting a state the object already has is skipped, so ShowSlot can be called freely.
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

template <typename T>
T* Slot(const std::vector<T*>& list, int index) {
    // A widget list may be shorter than the number of slots, or hold nulls; callers test the
    // result.
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : nullptr;
}

}  // namespace

// --- the list and the page ---

// What "\s+$" removes: spaces, tabs, line feeds, vertical tabs, form feeds and carriage returns
// at the end.
std::string CatalogCanvas::TrimmedName(const std::string& name) {
    size_t end = name.find_last_not_of(" \t\n\v\f\r");
    return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

void CatalogCanvas::Show() {
    gameObject().SetActive(true);
    Refresh();
}

void CatalogCanvas::Hide() { gameObject().SetActive(false); }

void CatalogCanvas::OnDisable() {
    for (int n = 0; n < kSlots; ++n) {
        // Slots still waiting give up their request, so none is left in the Loading state. One
        // that holds an earlier skin counts as Loaded again, the others as Empty.
        if (slotStates[size_t(n)] != SlotState::Loading) continue;
        latestRequest[size_t(n)] = 0;
        // The marks are hidden with the catalogue; the next Show redraws every slot.
        slotStates[size_t(n)] = skinsArray[size_t(n)] ? SlotState::Loaded : SlotState::Empty;
    }
}

void CatalogCanvas::Refresh() {
    // The list is read while it is empty, so a failed read is tried again at the next Refresh.
    // Once it is there, the catalogue reopens on the page it was left at.
    if (skinNames.empty()) {
        InitCatalog();
        page = 1;
        RefreshPageInput();
        RefreshSkinInfo();
    }
    // Clearing must come before loading: it resets states and request numbers, and would wipe out
    // those of downloads just started.
    InitSkinsArray();
    LoadSkinsOnPage();
}

void CatalogCanvas::InitCatalog() {
    auto text = runtime().GetService<Engine::Platform>().resources().LoadText(catalogResource);
    if (!text) {
        Engine::Log::Error("the skin catalogue \"{}\" cannot be read: {}", catalogResource, text.error().message);
        skinNames.clear();
        return;
    }
    skinNames = Controller::RandomSkinController::SplitLines(*text);
}

void CatalogCanvas::InitPage() {
    page = 1;
    RefreshPageInput();
    RefreshSkinInfo();
}

// The slots' pictures go with their skins, so a picture on screen can always be applied.
void CatalogCanvas::InitSkinsArray() {
    for (int n = 0; n < kSlots; ++n) {
        namesArray[size_t(n)].clear();
        skinsArray[size_t(n)].reset();
        slotStates[size_t(n)] = SlotState::Empty;
        latestRequest[size_t(n)] = 0;
        if (Engine::Image* image = Slot(images, n)) image->sprite = {};
        ShowSlot(n);
    }
}

// A list shorter than a page fills what it has; the other slots are left alone.
void CatalogCanvas::LoadSkinsOnPage() {
    // List positions count from 0 and pages from 1: with eight slots, page 3 covers 16 to 23, and
    // position 19 goes to slot 3. The sums are done in 64 bits so that a large page number cannot
    // overflow.
    for (int64_t i = int64_t(kSlots) * page - kSlots; i <= int64_t(kSlots) * page - 1; ++i) {
        if (i < 0 || size_t(i) >= skinNames.size()) continue;
        // The downloads run side by side and may finish in any order.
        StartTask(Load(skinNames[size_t(i)], int(i % kSlots)));
    }
}

void CatalogCanvas::RefreshPageInput() {
    // Set without notifying, so that showing the number is not taken for the user typing a page.
    if (pageInput) pageInput->SetTextWithoutNotify(std::to_string(page));
}

void CatalogCanvas::RefreshSkinInfo() {
    if (!skinInfo) return;
    skinInfo->text = "Skin " + std::to_string(int64_t(kSlots) * page - 7) + " - " + std::to_string(int64_t(kSlots) * page);
}

// At least one page, so that paging never reaches page 0 with a list shorter than a page.
int CatalogCanvas::totalPage() const { return std::max(1, int(skinNames.size() / kSlots)); }

void CatalogCanvas::NextPage() {
    Click();
    page += 1;
    // Wraps round to the first page, as PreviousPage wraps to the last. Only whole pages count:
    // 100 names in eights make 12.
    if (page > totalPage()) page = 1;
    AfterPageChange();
}

void CatalogCanvas::PreviousPage() {
    Click();
    page -= 1;
    if (page < 1) page = totalPage();
    AfterPageChange();
}

// Pages 1 to totalPage() - 2; a catalogue of fewer than three pages draws from all of them.
void CatalogCanvas::RandomPage() {
    Click();
    const int last = totalPage() >= 3 ? totalPage() - 2 : totalPage();
    page = std::uniform_int_distribution<int>(1, last)(randomSource);
    AfterPageChange();
}

void CatalogCanvas::AfterPageChange() {
    RefreshPageInput();
    RefreshSkinInfo();
    // The slots are not cleared on a page change. Each keeps its old picture, and can still be
    // applied, until the new skin arrives.
    LoadSkinsOnPage();
    Ad();
}

void CatalogCanvas::ApplySkin(int index) {
    if (index < 0 || index >= kSlots) {
        Engine::Log::Error("there is no catalogue slot {}", index);
        return;
    }
    // A copy of the pointer, which keeps the skin alive through the calls below whatever happens
    // to the slot. A slot without a skin ignores the click.
    const std::shared_ptr<Engine::Texture> skin = skinsArray[size_t(index)];
    if (!skin) return;
    Click();
    if (skins.LoadSkin) {
        skins.LoadSkin(skin);
    } else {
        Engine::Log::Error("no skin model takes the catalogue's skin");
    }
    Hide();
    Ad();
}

void CatalogCanvas::ButtonCancelClicked() {
    Hide();
    Click();
    if (ctrl && ctrl->newCharacter) ctrl->newCharacter->CloseNewCharacterView();
}

void CatalogCanvas::Click() {
    // The controller is looked up at the first click that needs it and then kept. If it is not
    // found, the click is silent and the next one looks again.
    if (!ctrl) {
        Scene* root = scene();
        ctrl = root ? root->controller : nullptr;
    }
    if (ctrl && ctrl->sound) ctrl->sound->PlayClickSound();
}

void CatalogCanvas::Ad() { KorvelSdk::KorvelAd::Pass(runtime(), KorvelSdk::KorvelAd::Gate::Timer); }

// --- one slot ---

Engine::Task<> CatalogCanvas::Load(std::string skinName, int index) {
    // The coroutine has its own copy of the name, because the list may be read anew while the
    // download is under way.
    const std::string name = TrimmedName(skinName);
    const std::string address = Main::SkinAddress(skinUrl, name, skinSuffix);
    // Numbers start at 1, which leaves 0 in latestRequest to mean that the slot waits for nothing.
    const uint64_t request = ++requestCount;
    latestRequest[size_t(index)] = request;
    requestedNames[size_t(index)] = name;
    slotStates[size_t(index)] = SlotState::Loading;
    ShowSlot(index);

    // A fetch function, when set, takes the place of the HTTP client.
    auto operation = fetch ? fetch(address)
                           : runtime().GetService<Engine::HttpClient>().GetTexture(address, requestOptions);
    Engine::Result<std::shared_ptr<Engine::Texture>> answer = co_await operation;
    // Compared after the wait, since a page change may have given the slot a newer request. If
    // slot 3 had request 5 and now has 13, a failure of 5 is logged and the slot goes on loading.
    const bool latest = latestRequest[size_t(index)] == request;
    if (!answer || !*answer) {
        Engine::Log::Info("catalogue skin {} not loaded: {}", name, answer ? "no picture" : answer.error().message);
        if (latest) {
            latestRequest[size_t(index)] = 0;
            slotStates[size_t(index)] = SlotState::Failed;
            ShowSlot(index);
        }
        co_return;
    }
    const std::shared_ptr<Engine::Texture>& texture = *answer;
    if (Engine::Image* image = Slot(images, index)) {
        std::shared_ptr<Engine::Texture> view = formattedSkin(*texture);
        image->sprite = Engine::Sprite{view, Engine::Rect(0.0f, 0.0f, float(kViewWidth), float(kViewHeight))};
    }
    // Skin, name and picture are replaced together, so a click applies what the slot shows.
    skinsArray[size_t(index)] = texture;
    namesArray[size_t(index)] = name;
    // An earlier page's download leaves the slot waiting for the one that belongs to the page.
    if (latest || latestRequest[size_t(index)] == 0) {
        latestRequest[size_t(index)] = 0;
        slotStates[size_t(index)] = SlotState::Loaded;
    }
    ShowSlot(index);
}

void CatalogCanvas::ShowSlot(int index) {
    const SlotState state = slotStates[size_t(index)];
    SetShown(Slot(loadingMarks, index), state == SlotState::Loading);
    SetShown(Slot(failedMarks, index), state == SlotState::Failed);
    // Without a picture the image is hidden, as it would otherwise be drawn as a blank box.
    if (Engine::Image* image = Slot(images, index)) SetShown(&image->gameObject(), image->sprite.texture != nullptr);
    if (Engine::Text* label = Slot(nameLabels, index)) label->text = namesArray[size_t(index)];
    if (Engine::Text* why = Slot(failedTexts, index); why && state == SlotState::Failed) {
        // The requested name is used because namesArray may still hold the skin loaded before.
        why->text = requestedNames[size_t(index)] + "\nnot found";
    }
}

// --- the front view ---

std::shared_ptr<Engine::Texture> CatalogCanvas::formattedSkin(const Engine::Texture& texture) {
    constexpr int kBlock = 10;
    auto view = std::make_shared<Engine::Texture>(kViewWidth, kViewHeight);  // transparent
    // Point filtering keeps the enlarged pixels sharp when the picture is scaled.
    view->filterMode = Engine::FilterMode::Point;
    const int h = texture.height();
    struct Area {
        int x, y, w, h, sx, sy;
    };
    // Columns: place and size in the picture, then the lower left corner in the skin. Rows count
    // from the bottom, so taking them from the height serves skins 64 and 32 high alike: the head
    // starts at row 48 or 16. Body, arms and legs lie 16 rows lower.
    const Area areas[] = {
        {40, 240, 80, 80, 8, h - 16},   // head, front
        {40, 120, 80, 120, 20, h - 32}, // body, front
        {120, 120, 40, 120, 44, h - 32}, // right arm, front
        {0, 120, 40, 120, 44, h - 32},   // the same face on the other side
        {80, 0, 40, 120, 4, h - 32},     // right leg, front
        {40, 0, 40, 120, 4, h - 32},     // the same face again
    };
    // Each skin row becomes ten equal picture rows: the first is written, the other nine copied.
    std::span<uint8_t> out = view->MutableData();
    const size_t stride = size_t(kViewWidth) * 4;
    for (const Area& area : areas) {
        for (int j = 0; j < area.h; j += kBlock) {
            uint8_t* first = out.data() + size_t(area.y + j) * stride + size_t(area.x) * 4;
            uint8_t* pixel = first;
            for (int i = 0; i < area.w; i += kBlock) {
                // One skin pixel fills a block of 10 by 10. For the head of a 64 high skin, i = 30
                // and j = 20 read pixel (11, 50) and fill x 70 to 79, y 260 to 269.
                const Engine::Color32 c = texture.GetPixel32(area.sx + i / kBlock, area.sy + j / kBlock);
                const uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
                for (int k = 0; k < kBlock; ++k, pixel += 4) std::memcpy(pixel, bytes, 4);
            }
            const size_t length = size_t(area.w) * 4;
            // Steps are whole picture rows while the length is the area's width, so neighbouring
            // areas are not touched.
            for (int k = 1; k < kBlock; ++k) std::memcpy(first + size_t(k) * stride, first, length);
        }
    }
    // Called once, after all areas are written, because the pixels were changed directly in
    // memory.
    view->Apply();
    return view;
}

}  // namespace Main::View
