/*
 * Lets named operations and the state dump reach the cross-promotion screens.
 * BuildCrossPromoScreens builds the screens first, then gives their addresses to a report
 * component, and last registers the operations, with that report as owner of the two promotion
 * ones. The house interstitial is built on demand, so no pointer to it is kept: each operation and
 * each dump looks it up in the runtime at the moment of use.
 */
#include <nlohmann/json.hpp>

#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/services/VideoPlayback.h"
#include "engine/services/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "promo/config/KvBannerDetails.h"
#include "promo/crosspromo/KvBackUpIntrestitial.h"
#include "promo/crosspromo/KvBannerCollection.h"
#include "promo/crosspromo/KvCrosspromo.h"
#include "promo/crosspromo/SimpleVideoPlayer.h"
#include "scenes/CrossPromoScreens.h"
#include "scenes/StateSource.h"

namespace Scenes {

namespace {

using KorvelSdk::CrossPromo::KvBackUpIntrestitial;
using KorvelSdk::CrossPromo::KvBannerCollection;
using KorvelSdk::CrossPromo::KvCrosspromo;

// A null object counts as not shown, so callers pass optional parts without a check. An object
// that is itself active but sits under a hidden parent is not shown either.
bool Shown(const Engine::SceneObject* object) { return object && object->ActiveInHierarchy(); }

// The house interstitial when one is up, otherwise the box: what a tap on "the promotion" means.
KvCrosspromo* CurrentPromo(Engine::Runtime& runtime, bool houseOnly = false) {
    // Keeps the first promotion with isAppOpen false while the loop goes on, because a house
    // interstitial may come later in the list and takes precedence. With houseOnly the box is
    // never the answer, so null then means that no house interstitial exists.
    KvCrosspromo* box = nullptr;
    for (KvCrosspromo* promo : runtime.FindObjectsOfType<KvCrosspromo>()) {
        if (promo->isAppOpen) return promo;
        if (!box) box = promo;
    }
    return houseOnly ? nullptr : box;
}

nlohmann::json PromoState(const KvCrosspromo* promo) {
    // Becomes a JSON null, which a reader of the dump can tell apart from a promotion that exists
    // but is hidden ("visible": false).
    if (!promo) return nullptr;
    // Visibility is read from KvParent, the panel with the picture and name, and not from the
    // component's own object. A promotion that has drawn no app yet reports an empty name.
    return {{"visible", Shown(promo->KvParent)},
            {"app", promo->_currentCrossPromoAsset ? promo->_currentCrossPromoAsset->appname : ""},
            {"video", promo->videoPath()},
            {"data", promo->data},
            {"closeButton", Shown(promo->Closebtn)}};
}

// The cross-promotion screens in the state dump, and every video player of the runtime.
class CrossPromoStateReport : public Engine::Component, public StateSource {
public:
    // Both pointers are filled in by BuildCrossPromoScreens after AddComponent returns. While they
    // are null the dump still works: "box" is null, and the all-games screen is hidden with no
    // tiles.
    KvCrosspromo* box = nullptr;
    KvBannerCollection* collection = nullptr;

    void AddToDump(nlohmann::json& state) const override {
        Engine::Runtime& rt = runtime();
        nlohmann::json players = nlohmann::json::array();
        for (const Engine::VideoPlayer* player : rt.GetService<Engine::VideoPlayback>().players()) {
            players.push_back({{"object", player->gameObject().name},
                               {"file", player->url},
                               {"state", Engine::VideoPlayer::StateName(player->state())},
                               {"time", player->time()},
                               {"length", player->length()},
                               {"frame", player->frame()},
                               {"sound", player->soundEnabled()},
                               {"error", player->lastError()}});
        }
        state["videoPlayers"] = std::move(players);

        // A tile without a name text still adds an empty string, so a position in this list is the
        // same number that the KvBannerCollection.OnClickEvent operation takes.
        nlohmann::json tiles = nlohmann::json::array();
        if (collection) {
            for (const auto& tile : collection->tiles()) {
                tiles.push_back(tile.details->gameNameText ? tile.details->gameNameText->text : "");
            }
        }
        const KvBackUpIntrestitial* backup = rt.FindObjectOfType<KvBackUpIntrestitial>(true);
        // Stays a JSON null when no backup interstitial exists, so the "backup" key is present in
        // every dump.
        nlohmann::json backupState = nullptr;
        if (backup) {
            // Uses activeSelf, the object's own switch, where the close button and end screen
            // below go through Shown and so depend on their parents too.
            backupState = {{"visible", backup->gameObject().activeSelf()},
                           {"downloadText", backup->downloadText ? backup->downloadText->text : ""},
                           {"timer", backup->timerText ? backup->timerText->text : ""},
                           {"closeButton", backup->closeButton && Shown(&backup->closeButton->gameObject())},
                           {"endScreen", Shown(backup->endScreen)},
                           {"sound", backup->videoPlayer && backup->videoPlayer->SoundEnabled()}};
        }
        state["crossPromo"] = {
            {"box", PromoState(box)},
            {"house", PromoState(CurrentPromo(rt, true))},
            {"allGames", {{"visible", collection && Shown(collection->AllGamesScreenObject)}, {"tiles", tiles}}},
            {"backup", backupState},
        };
    }
};

// The two promotion operations capture the runtime and call CurrentPromo when they run, so a tap
// goes to the house interstitial if one has appeared since registration, and does nothing when
// there is no promotion. The collection's own methods are registered on the collection directly.
void RegisterCrossPromoOperations(Engine::Runtime& runtime, Engine::Object& owner, KvBannerCollection& collection) {
    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    Engine::Runtime* rt = &runtime;
    CheckRegistered(registry.Register("KvCrosspromo.OnClickEvent", owner, std::function<void()>([rt] {
                                          if (KvCrosspromo* promo = CurrentPromo(*rt)) promo->OnClickEvent();
                                      })));
    CheckRegistered(registry.Register("KvCrosspromo.LoadCrossPromo", owner, std::function<void()>([rt] {
                                          if (KvCrosspromo* promo = CurrentPromo(*rt)) promo->LoadCrossPromo();
                                      })));
    CheckRegistered(
        registry.Register("KvBannerCollection.ShowMoreApps", collection, &KvBannerCollection::ShowMoreApps));
    CheckRegistered(
        registry.Register("KvBannerCollection.TurnOffMoreApps", collection, &KvBannerCollection::TurnOffMoreApps));
    CheckRegistered(registry.Register("KvBannerCollection.OnClickEvent", collection,
                                      std::function<void(int)>([&collection](int tile) {
                                          // Turns a tile number into the position that the
                                          // collection's OnClickEvent expects. With five tiles, 4
                                          // is the last that works; 5 is ignored, and so is -1,
                                          // which must be caught before the cast to size_t would
                                          // make it a huge number.
                                          const auto& tiles = collection.tiles();
                                          if (tile >= 0 && size_t(tile) < tiles.size()) {
                                              collection.OnClickEvent(tiles[size_t(tile)].position);
                                          }
                                      })));
}

}  // namespace

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. The texts are not derived from the registrations: a renamed operation has to be changed
// in both places.
const std::vector<OperationInfo>& CrossPromoOperationList() {
    static const std::vector<OperationInfo> list = {
        {"KvCrosspromo.OnClickEvent", "",
         "tap the promotion: the house interstitial's when it is up, else the main screen's box; opens the "
         "promoted app's store page"},
        {"KvCrosspromo.LoadCrossPromo", "", "the same promotion draws another app and video at random"},
        {"KvBannerCollection.ShowMoreApps", "", "show the more-games screen (once it has tiles)"},
        {"KvBannerCollection.TurnOffMoreApps", "", "close the more-games screen"},
        {"KvBannerCollection.OnClickEvent", "tile (0..4)", "tap a tile of the more-games screen: its store page"},
        {"KvBackUpIntrestitial.PlayAd", "seconds (-1: the whole video)",
         "show the backup video interstitial with the bundled Block Racer trailer; its close button comes after "
         "that many seconds (at most the video's length)"},
        {"KvBackUpIntrestitial.OnCloseButtonClicked", "", "close the backup interstitial (its close button)"},
        {"KvBackUpIntrestitial.OnMuteButtonClicked", "", "switch the backup interstitial's sound on or off"},
    };
    return list;
}

// The order matters: the report and the operations take references to the box and the collection,
// so both must exist before the last lines run.
void BuildCrossPromoScreens(Engine::Runtime& runtime) {
    Engine::Runtime::Batch batch(runtime);
    KvCrosspromo& box = BuildPromotionBox(runtime);
    KvBannerCollection& collection = BuildAllGamesScreen(runtime);
    // It survives scene changes: the one built first stays.
    if (!runtime.FindObjectOfType<KvBackUpIntrestitial>(true)) BuildBackupInterstitial(runtime);
    Engine::SceneObject& object = runtime.CreateObject("CrossPromo");
    auto& report = object.AddComponent<CrossPromoStateReport>();
    report.box = &box;
    report.collection = &collection;
    RegisterCrossPromoOperations(runtime, report, collection);
}

}  // namespace Scenes
