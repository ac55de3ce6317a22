#pragma once
// The skin catalogue: the built-in list of player names, eight to a page, each page's skins
// downloaded from the skin-by-player-name service at once and shown as front views; a tap on a
// slot applies its skin.
//
// The eight downloads of a page run side by side and finish in any order. Each writes only its
// own slot (catalogue index mod 8), also when it ends after the page has changed; a failed one
// leaves its slot as it was. Beside that state each slot shows what it is doing: a placeholder
// while its latest download runs, a mark when that one failed.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/SceneElement.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Result.h"
#include "engine/core/Task.h"
#include "engine/services/HttpClient.h"
#include "screens/SkinSources.h"

namespace Engine {
class Image;
class InputField;
class SceneObject;
class Text;
class Texture;
}  // namespace Engine

namespace Main::Controller {
class RootController;
}

namespace Main::View {

class CatalogCanvas : public SceneElement {
public:
    static constexpr int kSlots = 8;
    static constexpr int kViewWidth = 160;
    static constexpr int kViewHeight = 320;

    enum class SlotState { Empty, Loading, Loaded, Failed };

    using Fetch = std::function<Engine::AsyncOperation<Engine::Result<std::shared_ptr<Engine::Texture>>>(
        const std::string& address)>;

    // Authored.
    Engine::InputField* pageInput = nullptr;
    Engine::Text* skinInfo = nullptr;
    std::vector<Engine::Image*> images;  // slot 0 to 7
    // State of the page.
    std::array<std::shared_ptr<Engine::Texture>, kSlots> skinsArray{};  // null until a download succeeds
    std::array<std::string, kSlots> namesArray{};
    std::vector<std::string> skinNames;
    int32_t page = 1;
    // Authored.
    std::string skinUrl;
    std::string skinSuffix = ".png";
    Controller::RootController* ctrl = nullptr;

    // Authored: where the list comes from, what takes an applied skin, and each slot's marks.
    std::string catalogResource = "catalog";
    SkinSources skins;
    std::vector<Engine::SceneObject*> loadingMarks;  // slot 0 to 7
    std::vector<Engine::SceneObject*> failedMarks;   // slot 0 to 7
    std::vector<Engine::Text*> nameLabels;           // slot 0 to 7
    std::vector<Engine::Text*> failedTexts;          // slot 0 to 7: whose skin did not come
    Engine::HttpRequestOptions requestOptions;
    // The download of a picture; the HTTP client's when not set.
    Fetch fetch;
    // RandomPage's draws; seeded from the system unless a test seeds it.
    std::mt19937 randomSource{std::random_device{}()};

    std::array<SlotState, kSlots> slotStates{};

    void Show();
    void Refresh();
    void InitCatalog();
    void InitPage();
    void InitSkinsArray();
    void LoadSkinsOnPage();
    void RefreshPageInput();
    void RefreshSkinInfo();
    int totalPage() const;
    void NextPage();
    void PreviousPage();
    void RandomPage();
    void ApplySkin(int index);
    void ButtonCancelClicked();
    // Hides the catalogue (what applying a skin and cancelling do first).
    void Hide();

    // The front view of a 64x64 or 64x32 skin, 160x320, each skin pixel a 10x10 block: head, body,
    // the right arm on both sides and the right leg twice; no outer layer. Transparent elsewhere.
    static std::shared_ptr<Engine::Texture> formattedSkin(const Engine::Texture& texture);
    // The name without trailing white space (a carriage return left by the line split too).
    static std::string TrimmedName(const std::string& name);

    // One slot's download.
    Engine::Task<> Load(std::string skinName, int index);

protected:
    // Hiding the catalogue stops its downloads (they are its tasks): no slot is left waiting.
    void OnDisable() override;

private:
    void Click();
    void Ad();
    void AfterPageChange();
    void ShowSlot(int index);

    std::array<uint64_t, kSlots> latestRequest{};  // 0: none running
    std::array<std::string, kSlots> requestedNames{};
    uint64_t requestCount = 0;
};

}  // namespace Main::View
