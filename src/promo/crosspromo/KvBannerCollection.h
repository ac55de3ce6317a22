#pragma once
// The all-games screen: up to MaxBannerLoad tiles, each with a promoted app's name and cached
// icon; a tap opens the app's store page. The tiles are rebuilt each time the component is enabled
// and each time the configuration arrives while it is.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "promo/config/KvCrossPromoAsset.h"

namespace Engine {
class Runtime;
class SceneObject;
class Texture;
class Transform;
}  // namespace Engine

namespace KorvelSdk {
class KvBannerDetails;
}

namespace KorvelSdk::CrossPromo {

class KvBannerCollection : public Engine::Component {
public:
    // Builds one tile under `parent` and returns its details.
    using TileTemplate = std::function<KvBannerDetails&(Engine::Runtime&, Engine::Transform& parent)>;

    std::string PlayStoreUrl;  // authored; nothing here reads it
    std::string AppStoreUrl;   // authored; nothing here reads it
    int32_t MaxBannerLoad = 5;
    std::vector<KvCrossPromoAsset> _currentCrossPromoAsset;
    TileTemplate tileTemplate;                          // authored
    Engine::Transform* BannerParent = nullptr;          // authored; its first child is no tile
    Engine::SceneObject* AllGamesScreenObject = nullptr;  // authored
    bool isDataLaoded = false;
    std::vector<int32_t> RandomAndUniqueIndexList;
    // The largest icon file read.
    std::size_t iconMaxBytes = 4u << 20;
    // The draws; seed it for a repeatable order.
    std::mt19937 randomEngine{std::random_device{}()};

    void BannerColectionDataAarrived();
    void ShowMoreApps();
    void TurnOffMoreApps();
    void OnClickEvent(int32_t index);
    int32_t GiveMeRandomAndUniqueIndex();
    // The decoded picture of a cached icon; null (logged) when it cannot be read.
    std::shared_ptr<Engine::Texture> GetTexture(const std::string& path);
    void StartPanel() {}
    void closePanel() {}

    // The tiles made by the last rebuild, in order, each with the position it shows.
    struct Tile {
        KvBannerDetails* details;
        int32_t position;
    };
    const std::vector<Tile>& tiles() const { return made; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void MakeTile(int32_t position);

    int dataHandler = 0;
    std::vector<Tile> made;
};

}  // namespace KorvelSdk::CrossPromo
