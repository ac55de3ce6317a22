/*
 * Fills a screen with tiles for the promoted apps whose icons are already cached, and opens an
 * app's store page on a tap. The data event and OnEnable both lead to BannerColectionDataAarrived,
 * which rebuilds the list and the tiles from the manager's data. Tiles refer to apps by position
 * in _currentCrossPromoAsset, so the list and the tiles have to be replaced together. ShowMoreApps
 * shows the screen once at least one tile's worth of data has been loaded.
 */
#include "promo/crosspromo/KvBannerCollection.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Browser.h"
#include "engine/platform/FileIo.h"
#include "engine/services/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "promo/config/CacheFiles.h"
#include "promo/config/KorvelSdkManager.h"
#include "promo/config/KvBannerDetails.h"
#include "promo/events/KvEventManager.h"

namespace KorvelSdk::CrossPromo {

void KvBannerCollection::OnEnable() {
    dataHandler = KorvelSdkManager::OnDataArrive(runtime()).Add([this] { BannerColectionDataAarrived(); });
    // The data may have arrived before this component subscribed, so it is looked at once right
    // away.
    BannerColectionDataAarrived();
}

void KvBannerCollection::OnDisable() { KorvelSdkManager::OnDataArrive(runtime()).Remove(dataHandler); }

void KvBannerCollection::BannerColectionDataAarrived() {
    if (AllGamesScreenObject) AllGamesScreenObject->SetActive(false);
    // The drawn positions belong to the old list; kept, they would block positions in the new one.
    RandomAndUniqueIndexList.clear();
    const KorvelSdkManager* manager = KorvelSdkManager::Instance(runtime());
    if (!manager || !manager->isCrossPromoDataArrived) return;
    _currentCrossPromoAsset.clear();
    if (BannerParent) {
        const std::vector<Engine::Transform*> children = BannerParent->children();
        // Starts at 1, so the first child of the parent survives each refill.
        for (size_t i = 1; i < children.size(); ++i) {
            // Hidden at once: the destroy itself waits for the end of the frame.
            children[i]->gameObject().SetActive(false);
            runtime().Destroy(children[i]->gameObject());
        }
    }
    // The entries point at the tiles destroyed above.
    made.clear();
    for (const KvCrossPromoAsset& app : manager->crossPromoAssetsRoot.data) {
        // Positions count only the apps kept here: if the second of three has no icon yet, the
        // third gets position 1.
        if (app.appiconurl.isDownloaded) _currentCrossPromoAsset.push_back(app);
    }
    const auto n = int32_t(_currentCrossPromoAsset.size());
    // With a limit of 4, ten apps give four different ones at random, while three apps are all
    // shown in their own order.
    if (n > MaxBannerLoad) {
        for (int32_t i = 0; i < MaxBannerLoad; ++i) MakeTile(GiveMeRandomAndUniqueIndex());
    } else {
        for (int32_t i = 0; i < n; ++i) MakeTile(i);
    }
    if (n > 0) isDataLaoded = true;
}

void KvBannerCollection::MakeTile(int32_t position) {
    if (!tileTemplate || !BannerParent) return;
    const KvCrossPromoAsset& app = _currentCrossPromoAsset[size_t(position)];
    KvBannerDetails& tile = runtime().Instantiate(tileTemplate, runtime(), *BannerParent);
    if (tile.gameNameText) tile.gameNameText->text = app.appname;
    // The app name and the icon name are joined without a separator: "Chess" and "icon" give
    // "Chessicon.jpg". If the path is refused or the icon cannot be read, the tile stays, without
    // a new sprite but with working buttons.
    const std::string name = app.appname + app.appiconurl.name + ".jpg";
    auto path = CacheFilePath(runtime().GetService<Engine::Platform>().persistentDataPath(), name);
    if (!path) {
        Engine::Log::Error("refused cache file name: {} ({})", name, path.error().message);
    } else if (tile.image) {
        if (auto texture = GetTexture(path->string())) tile.image->sprite = Engine::Sprite::Whole(std::move(texture));
    }
    for (Engine::Button* button : {tile.PlayButton, tile.BannerButton}) {
        if (button) button->onClick.AddListener([this, position] { OnClickEvent(position); });
    }
    made.push_back({&tile, position});
}

// Draws until it finds a position not used since the last refill. With five apps and 2 and 0
// already drawn, another 2 is thrown away and a 4 is recorded and returned.
int32_t KvBannerCollection::GiveMeRandomAndUniqueIndex() {
    const auto n = _currentCrossPromoAsset.size();
    // Only called while fewer positions are drawn than there are apps, so a free one exists.
    if (RandomAndUniqueIndexList.size() >= n) return -1;
    // The check above also covers an empty list, where n - 1 would wrap round.
    std::uniform_int_distribution<size_t> draw(0, n - 1);
    for (;;) {
        const auto index = int32_t(draw(randomEngine));
        if (std::find(RandomAndUniqueIndexList.begin(), RandomAndUniqueIndexList.end(), index) !=
            RandomAndUniqueIndexList.end()) {
            continue;
        }
        RandomAndUniqueIndexList.push_back(index);
        return index;
    }
}

std::shared_ptr<Engine::Texture> KvBannerCollection::GetTexture(const std::string& path) {
    auto bytes = Engine::ReadFile(path, iconMaxBytes);
    if (!bytes) {
        Engine::Log::Error("cannot read the icon {}: {}", path, bytes.error().message);
        return nullptr;
    }
    auto texture = std::make_shared<Engine::Texture>();
    // Bounds the decoded size as well as the file size, since a small compressed file can unpack
    // into a very large image.
    Engine::DecodeLimits limits;
    limits.maxWidth = limits.maxHeight = 2048;
    limits.maxPixels = size_t(2048) * 2048;
    if (auto loaded = texture->LoadImage(*bytes, limits); !loaded) {
        Engine::Log::Error("cannot decode the icon {}: {}", path, loaded.error().message);
        return nullptr;
    }
    texture->filterMode = Engine::FilterMode::Bilinear;
    return texture;
}

void KvBannerCollection::ShowMoreApps() {
    // The icons are cached after the configuration has arrived: a screen still without tiles
    // looks at the cache again.
    const KorvelSdkManager* manager = KorvelSdkManager::Instance(runtime());
    // The refill hides the screen, so it has to come before the line that shows it.
    if (!isDataLaoded && manager && manager->isCrossPromoDataArrived) BannerColectionDataAarrived();
    if (isDataLaoded && AllGamesScreenObject) AllGamesScreenObject->SetActive(true);
}

void KvBannerCollection::TurnOffMoreApps() {
    if (AllGamesScreenObject) AllGamesScreenObject->SetActive(false);
}

void KvBannerCollection::OnClickEvent(int32_t index) {
    // Also turns away the -1 that GiveMeRandomAndUniqueIndex returns when no position is free.
    if (index < 0 || size_t(index) >= _currentCrossPromoAsset.size()) return;
    const KvCrossPromoAsset& app = _currentCrossPromoAsset[size_t(index)];
    if (auto opened = runtime().GetService<Engine::Browser>().OpenUrl(app.Aappstoreid); !opened) {
        Engine::Log::Error("cannot open the store page of {}: {}", app.appname, opened.error().message);
    }
    // The press is reported even when the store page could not be opened.
    if (KvEventManager* events = KvEventManager::Instance(runtime())) {
        events->KvOnPressCrossPromoCollection(app.appname, "Android");
    }
}

}  // namespace KorvelSdk::CrossPromo
