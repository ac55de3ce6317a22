#pragma once
// Root of the promotion and ads SDK. Its first instance in a runtime stays the single one, lives
// for the whole run (it survives scene changes) and owns the remote configuration record in use.
//
// The record is read at creation from the text the previous run saved ("DefaultConfig"), or from
// the built-in default text (LastJSON) on the first run. The text fetched at start is saved and
// takes effect at the next start.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/services/HttpClient.h"
#include "promo/config/KvCrossPromoAssetRoot.h"
#include "promo/config/OnDataArrivedDelegate.h"

namespace Engine {
class Runtime;
class SceneObject;
class Transform;
}  // namespace Engine

namespace KorvelSdk {

class KorvelSdkManager : public Engine::Component {
public:
    // A screen template: builds the loading screen under `parent` and returns its root.
    using ScreenTemplate = std::function<Engine::SceneObject&(Engine::Runtime&, Engine::Transform* parent)>;

    // The first manager of the runtime; nullptr when none lives.
    static KorvelSdkManager* Instance(Engine::Runtime& runtime);
    // The record of the runtime's manager; the constructor values while none lives.
    static const KvCrossPromoAssetRoot& Record(Engine::Runtime& runtime);
    // The runtime's data-arrived event (raised once per run after the start-up fetch).
    static OnDataArrivedDelegate& OnDataArrive(Engine::Runtime& runtime);

    int32_t LastPlayedCrossPromoBoxIndex = -1;           // carried
    int32_t LastPlayedCrossPromoIntrestitialIndex = -1;  // carried
    bool isDebugEnabled = true;                          // authored; false switches logging off
    std::string ConfigFileURL;                           // set at creation
    std::string ConfigFileURLANDROID;                    // authored
    std::string ConfigFileURLIOS;                        // authored, carried
    KvCrossPromoAssetRoot crossPromoAssetsRoot;
    bool isCrossPromoDataArrived = false;
    std::string PlayStoreUrl = "https://play.google.com/store/apps/details?id={0}";  // authored
    std::string AppStoreUrl = "https://apps.apple.com/app/id{0}";                    // authored
    std::string LastJSON;            // authored: the built-in default configuration text
    bool ShowLoadingScreen = false;  // authored
    ScreenTemplate LoadingPanel;     // authored
    float LoadingTime = 5.0f;
    std::vector<std::function<void()>> sentTrackingAuthorizationRequest;  // never raised here
    Engine::SceneObject* ForceUpdateScreen = nullptr;                     // authored
    Engine::SceneObject* RatePopUpScreen = nullptr;                       // authored
    // Authored: starts the app's in-app review (false when there is none), shows a short notice.
    std::function<bool()> directReview;
    std::function<void(const std::string&)> showToast;

    // The app's version string, compared with minversionforceupdate.
    std::string appVersion = DefaultAppVersion();
    // Today's day of the month (1 to 31); the local calendar day when unset.
    std::function<int()> today;
    std::string productName = "Dorvane";
    // Limits of the configuration fetch and of the cache downloads.
    double connectTimeoutSeconds = 10.0;
    double requestTimeoutSeconds = 30.0;
    std::size_t configMaxBytes = 1u << 20;
    std::size_t cacheMaxBytes = 16u << 20;

    static std::string DefaultAppVersion();

    // The saved configuration text; LastJSON when nothing is saved.
    std::string DefaultConfig() const;
    void SetDefaultConfig(const std::string& text);
    int PrivacyAccepted() const;
    void SetPrivacyAccepted(int value);
    void AcceptGDPR();
    void CloseGDPR();
    // Day of the month on which the update pop-up was last opened.
    int LastCriticalUpdateDate() const;
    void SetLastCriticalUpdateDate(int value);

    // The start-up sequence, started once when the manager starts.
    Engine::Task<> SetupServerFile();
    // Fetches the configuration text and saves it (unescaped where the text as sent is no
    // configuration); false when the fetch failed or the answer is no configuration.
    Engine::Task<bool> GetCrossPromoDataAsync();
    // Fetches the text and applies it at once. Nothing in the app starts it.
    Engine::Task<> IEDirectLoadDataFromServer();
    void LoadDataFromServer();
    // Cache walks: one file at a time, in configuration order.
    Engine::Task<> DownloadVideo();
    Engine::Task<> DownloadIcons();
    // Both walks, videos first (what the start-up sequence runs).
    Engine::Task<> CachePromotionFiles();
    void CheckForForceUpdate();
    void UpdatepopupOpen();
    // The update pop-up's "Later".
    void HideForceUpdate();
    void UpdateAppUrl();
    void OpenRateURLs();
    void GoToStoreRate();
    void Rate();
    void Share();
    void MoreApps();
    void PrivacyPolicy();
    void AppTrackTransperancy();
    void DebugFilledData();
    void openFile(const std::string& filepath);

    // An address of the configuration resolved against ConfigFileURL (a relative one replaces the
    // last path segment of ConfigFileURL; an absolute one is kept).
    std::string ResolveAddress(const std::string& address) const;
    // Whether the running start-up sequence / cache walks have finished.
    const Engine::TaskHandle& setupTask() const { return setup; }
    const Engine::TaskHandle& videoTask() const { return videoWalk; }

protected:
    void Awake() override;
    void Start() override;

private:
    struct CacheWalk;
    Engine::Task<> WalkCache(const CacheWalk& walk);
    Engine::Task<> CacheEntry(const CacheWalk& walk, size_t app, size_t item, uint64_t generation);
    URLClass* CacheItem(const CacheWalk& walk, size_t app, size_t item, uint64_t generation);
    void ReplaceRecord(KvCrossPromoAssetRoot record);
    int Today() const;
    Engine::HttpRequestOptions RequestOptions(std::size_t maxBytes) const;

    Engine::TaskHandle setup;
    Engine::TaskHandle videoWalk;
    uint64_t recordGeneration = 0;  // bumped whenever crossPromoAssetsRoot is replaced
    bool duplicate = false;         // a later manager, on its way out
};

}  // namespace KorvelSdk
