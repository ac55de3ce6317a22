/*
 * Loads the SDK's configuration, hands it out and caches the media it names. Awake builds the
 * record from the stored text or LastJSON; Start then launches SetupServerFile, which fetches a
 * new text, sets up the ad managers, starts the cache walk and raises the arrival event. That
 * fetched text goes to the preferences, where a later Awake reads it. The record in use is swapped
 * through ReplaceRecord, whose generation count tells a running walk that its positions are void.
 * The store, sharing and rating methods read the same record.
 */
#include "promo/config/KorvelSdkManager.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/SingleInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Browser.h"
#include "engine/platform/FileIo.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Platform.h"
#include "engine/platform/ShareSheet.h"
#include "promo/ads/AdmobManager.h"
#include "promo/ads/KorvelAd.h"
#include "promo/config/CacheFiles.h"
#include "promo/config/ConfigJson.h"
#include "promo/config/ConfigUrls.h"
#include "promo/config/RegexUnescape.h"
#include "promo/config/VersionOrder.h"

namespace KorvelSdk {

namespace {

// Preference keys under which values last between runs: changing one leaves the value stored under
// the old name unread.
constexpr const char* kDefaultConfig = "DefaultConfig";
constexpr const char* kPrivacyAccepted = "PrivacyAccepted";
constexpr const char* kLastCriticalUpdateDate = "LastCriticalUpdateDate";

void LogIfFailed(const Engine::Result<void>& done, const char* what) {
    if (!done) Engine::Log::Error("{}: {}", what, done.error().message);
}

}  // namespace

// One of the two cache walks: the file extension and its log lines.
struct KorvelSdkManager::CacheWalk {
    bool videos;  // each app's appvideourl list; otherwise its single appiconurl
    const char* extension;
    const char* available;
    const char* downloading;
    const char* savedPath;
    const char* downloaded;
    // Whether to pause for a second between writing a file and marking its entry as downloaded;
    // set for videos, not for icons.
    bool waitAfterWrite;
};

KorvelSdkManager* KorvelSdkManager::Instance(Engine::Runtime& runtime) {
    return Engine::SingleInstance<KorvelSdkManager>::Get(runtime);
}

const KvCrossPromoAssetRoot& KorvelSdkManager::Record(Engine::Runtime& runtime) {
    // Without a manager, callers share this one record of constructor values and need no null
    // check. With one, ReplaceRecord assigns into the same object, so a kept reference sees the
    // new values, but references into its lists do not survive the swap.
    static const KvCrossPromoAssetRoot defaults;
    KorvelSdkManager* manager = Instance(runtime);
    return manager ? manager->crossPromoAssetsRoot : defaults;
}

OnDataArrivedDelegate& KorvelSdkManager::OnDataArrive(Engine::Runtime& runtime) {
    // The event belongs to the runtime's services, not to the manager, so handlers can be added
    // without a manager at hand.
    return runtime.GetService<OnDataArrivedDelegate>();
}

std::string KorvelSdkManager::DefaultAppVersion() { return DORVANE_VERSION; }

void KorvelSdkManager::Awake() {
    // Set before anything else because it is more than the fetch address: relative media addresses
    // resolve against it, and RequestOptions derives allowFile from it.
    ConfigFileURL = ConfigFileURLANDROID;

    // Without a usable text the record keeps its constructor values; every reader needs one.
    std::string text = DefaultConfig();
    if (text.empty()) {
        Engine::Log::Error("no configuration text; using the built-in values");
    } else if (auto parsed = ParseConfigText(text); parsed) {
        ReplaceRecord(std::move(parsed).value());
    } else {
        Engine::Log::Error("{}; using the built-in values", parsed.error().message);
    }

    if (!Engine::SingleInstance<KorvelSdkManager>::Claim(runtime(), this)) {
        // Start tests this flag, so a second manager begins no fetch and no cache walk even if its
        // Start still runs.
        duplicate = true;
        runtime().Destroy(gameObject());
        return;
    }
    runtime().DontDestroyOnLoad(gameObject());

    if (ShowLoadingScreen) {
        if (LoadingPanel) {
            LoadingPanel(runtime(), &transform());
        } else {
            Engine::Log::Error("ShowLoadingScreen is set but there is no loading screen");
        }
    }
    // Comes last: the messages above are issued before isDebugEnabled takes effect, and a
    // duplicate, which has returned by now, leaves the setting alone.
    Engine::Log::SetEnabled(isDebugEnabled);
}

void KorvelSdkManager::Start() {
    if (duplicate) return;
    setup = StartTask(SetupServerFile());
}

std::string KorvelSdkManager::DefaultConfig() const {
    auto& prefs = runtime().GetService<Engine::Platform>().prefs();
    // The key's presence decides, not its content: a stored empty text still wins over LastJSON,
    // and Awake then uses the built-in values.
    return prefs.HasKey(kDefaultConfig) ? prefs.GetString(kDefaultConfig) : LastJSON;
}

void KorvelSdkManager::SetDefaultConfig(const std::string& text) {
    runtime().GetService<Engine::Platform>().StorePref(kDefaultConfig, text);
}

int KorvelSdkManager::PrivacyAccepted() const {
    return runtime().GetService<Engine::Platform>().prefs().GetClampedInt(kPrivacyAccepted, 0);
}

void KorvelSdkManager::SetPrivacyAccepted(int value) {
    runtime().GetService<Engine::Platform>().StorePref(kPrivacyAccepted, value);
}

void KorvelSdkManager::AcceptGDPR() { SetPrivacyAccepted(1); }
void KorvelSdkManager::CloseGDPR() { SetPrivacyAccepted(1); }

int KorvelSdkManager::LastCriticalUpdateDate() const {
    return runtime().GetService<Engine::Platform>().prefs().GetClampedInt(kLastCriticalUpdateDate, 0);
}

void KorvelSdkManager::SetLastCriticalUpdateDate(int value) {
    runtime().GetService<Engine::Platform>().StorePref(kLastCriticalUpdateDate, value);
}

Engine::Task<> KorvelSdkManager::SetupServerFile() {
    Engine::Log::Info("SetupServerFile");
    bool fetched = co_await GetCrossPromoDataAsync();
    // A failed fetch ends the setup: no ad setup, no cache walk, no event and no update check. The
    // record from Awake stays in use.
    if (!fetched) co_return;

    if (DefaultConfig().empty()) {
        Engine::Log::Error("Network Server Error");
    } else {
        Engine::Log::Info("Load Completed");
        if (AdmobManager* admob = AdmobManager::Instance(runtime())) admob->SetUp();
        if (KorvelAd* ads = KorvelAd::Instance(runtime())) ads->Setup();
    }
    AppTrackTransperancy();
    // Started, not awaited, so the event and the update check below do not wait for the downloads.
    videoWalk = StartTask(CachePromotionFiles());
    // Set before the event is raised, so a handler that looks at the flag finds it true.
    isCrossPromoDataArrived = true;
    OnDataArrivedDelegate& arrived = OnDataArrive(runtime());
    if (arrived.HasHandlers()) arrived.Raise();
    CheckForForceUpdate();
}

Engine::Task<bool> KorvelSdkManager::GetCrossPromoDataAsync() {
    Engine::HttpRequestOptions options = RequestOptions(configMaxBytes);
    Engine::HttpResponse response =
        co_await runtime().GetService<Engine::HttpClient>().GetInBackground(ConfigFileURL, options);
    if (!response.ok) {
        Engine::Log::Error("configuration fetch from {} failed: {}", ConfigFileURL, response.error);
        co_return false;
    }
    // An error page or a cut-off answer must not replace the last good configuration.
    auto text = ConfigTextToStore(response.body);
    if (!text) {
        Engine::Log::Error("configuration fetch from {} failed: {}", ConfigFileURL, text.error().message);
        co_return false;
    }
    auto saved = runtime().GetService<Engine::Platform>().prefs().SetString(kDefaultConfig, *text);
    if (!saved) {
        Engine::Log::Error("configuration fetch failed: cannot store DefaultConfig: {}", saved.error().message);
        co_return false;
    }
    Engine::Log::Info("All Data arrives sucessfully => {}", *text);
    // True means that the text is already in the preferences; SetupServerFile relies on this when
    // it reads DefaultConfig next.
    co_return true;
}

// Unlike the fetch at setup, this one applies the answer at once: a text that passes both checks
// replaces LastJSON and the record together. The preferences are not touched, so a text stored
// there still comes first at the next Awake.
Engine::Task<> KorvelSdkManager::IEDirectLoadDataFromServer() {
    Engine::HttpRequestOptions options = RequestOptions(configMaxBytes);
    Engine::HttpResponse response = co_await runtime().GetService<Engine::HttpClient>().Get(ConfigFileURL, options);
    if (!response.ok) {
        Engine::Log::Error("{}", response.error);
        Engine::Log::Error("USer Craetion failed : {}", response.body);
        co_return;
    }
    Engine::Log::Info("data {}", response.body);
    auto text = ConfigTextFromServer(response.body);
    if (!text) {
        Engine::Log::Error("{}", text.error().message);
        co_return;
    }
    // A broken text leaves the record in use alone, and the default text with it.
    if (auto parsed = ParseConfigText(*text); parsed) {
        LastJSON = std::move(text).value();
        ReplaceRecord(std::move(parsed).value());
    } else {
        Engine::Log::Error("{}; keeping the configuration in use", parsed.error().message);
    }
}

void KorvelSdkManager::LoadDataFromServer() { ConfigFileURL = ConfigFileURLANDROID; }

Engine::Task<> KorvelSdkManager::DownloadVideo() {
    // The walk is handed on by reference through each waiting step; static storage keeps it alive
    // for all of them.
    static constexpr CacheWalk kVideos{
        true, ".mp4", "video is available ", "video is downloading", " video Path : ", "video is downloaded", true};
    co_await WalkCache(kVideos);
}

// The icons follow the videos, one request at a time: the more-games screen lists only apps whose
// icon is cached.
Engine::Task<> KorvelSdkManager::CachePromotionFiles() {
    co_await DownloadVideo();
    co_await DownloadIcons();
}

Engine::Task<> KorvelSdkManager::DownloadIcons() {
    static constexpr CacheWalk kIcons{
        false, ".jpg", "Banner is available ", "Banner is downloading", " Banner Path : ", "Banner is downloaded",
        false};
    co_await WalkCache(kIcons);
}

URLClass* KorvelSdkManager::CacheItem(const CacheWalk& walk, size_t app, size_t item, uint64_t generation) {
    // A record replaced during a wait invalidates every position into the old one.
    if (generation != recordGeneration || app >= crossPromoAssetsRoot.data.size()) return nullptr;
    KvCrossPromoAsset& asset = crossPromoAssetsRoot.data[app];
    // An icon counts as a list of one: item 1 gives null, which ends the inner loop of WalkCache.
    if (!walk.videos) return item == 0 ? &asset.appiconurl : nullptr;
    // The pointer leads into the record and holds only until the caller's next wait, since the
    // record may be replaced meanwhile.
    return item < asset.appvideourl.size() ? &asset.appvideourl[item] : nullptr;
}

Engine::Task<> KorvelSdkManager::WalkCache(const CacheWalk& walk) {
    // Taken once, before the first wait, so that a later ReplaceRecord shows up as a mismatch.
    const uint64_t generation = recordGeneration;
    for (size_t app = 0; app < crossPromoAssetsRoot.data.size(); ++app) {
        for (size_t item = 0; CacheItem(walk, app, item, generation) != nullptr; ++item) {
            co_await CacheEntry(walk, app, item, generation);
            // CacheItem would return null from here on anyway; leaving now avoids stepping through
            // the new list in vain.
            if (generation != recordGeneration) {
                Engine::Log::Info("the configuration was replaced; the cache walk stops");
                co_return;
            }
        }
    }
}

Engine::Task<> KorvelSdkManager::CacheEntry(const CacheWalk& walk, size_t app, size_t item, uint64_t generation) {
    const KvCrossPromoAsset& asset = crossPromoAssetsRoot.data[app];
    // Requires a position for which CacheItem is not null, which WalkCache has just tested. Both
    // asset and entry may dangle after a wait, so they are used only before the first one.
    URLClass& entry = *CacheItem(walk, app, item, generation);
    // "Game" and "1" give "Game1.mp4"; entries whose names join to the same text share one file.
    std::string fileName = asset.appname + entry.name + walk.extension;
    auto path = CacheFilePath(runtime().GetService<Engine::Platform>().persistentDataPath(), fileName);
    // The name is made from configuration text, so CacheFilePath may refuse it. That entry is
    // skipped and the walk goes on.
    if (!path) {
        Engine::Log::Error("refused cache file name: {} ({})", fileName, path.error().message);
        co_return;
    }
    const std::string shown = path->string();
    std::error_code error;
    // A file that exists counts as complete, which relies on the atomic write below; a changed url
    // under the same name brings no new download. The error_code form returns false on a failure
    // instead of throwing.
    if (std::filesystem::is_regular_file(*path, error)) {
        Engine::Log::Info("{}{}", walk.available, shown);
        entry.isDownloaded = true;
        co_return;
    }
    if (walk.videos) {
        Engine::Log::Info("{}{}", walk.downloading, asset.appvideourl.size());
    } else {
        Engine::Log::Info("{}", walk.downloading);
    }

    Engine::HttpRequestOptions options = RequestOptions(cacheMaxBytes);
    // An empty url has to be caught before resolving: ResolveReference would turn it into the
    // configuration's own address, and that document would be saved as media.
    std::string address = entry.url.empty() ? std::string() : ResolveAddress(entry.url);
    Engine::HttpResponse response;
    if (address.empty()) {
        response.error = "the entry has no address";
    } else {
        response = co_await runtime().GetService<Engine::HttpClient>().Get(address, options);
    }
    if (response.ok) {
        if (auto written = Engine::WriteFileAtomic(*path, std::string_view(response.body)); !written) {
            // Folded into the response so that a failed write and a failed download leave through
            // the same branch.
            response.ok = false;
            response.error = "cannot write " + shown + ": " + written.error().message;
        }
    }
    if (!response.ok) {
        Engine::Log::Error("{}", response.error);
        Engine::Log::Info("{}", walk.downloaded);
        co_return;
    }
    if (walk.waitAfterWrite) co_await Engine::WaitSeconds(1.0);
    // Looked up afresh because the record may have been replaced during the download or the pause.
    // In that case the file stays on disk and no entry is marked.
    if (URLClass* still = CacheItem(walk, app, item, generation)) still->isDownloaded = true;
    Engine::Log::Info("{}{}", walk.savedPath, shown);
    Engine::Log::Info("{}", walk.downloaded);
}

void KorvelSdkManager::CheckForForceUpdate() {
    if (crossPromoAssetsRoot.display_forceupdate != 1) return;
    // The required minimum goes first, so 1 or more means that it is above appVersion; swapping
    // the arguments would turn the check round.
    if (CompareVersionText(crossPromoAssetsRoot.minversionforceupdate, appVersion) >= 1) {
        UpdatepopupOpen();
        Engine::Log::Info("version1 is greater");
    }
}

void KorvelSdkManager::UpdatepopupOpen() {
    int day = Today();
    // A day number other than the stored one opens the dialog and is stored, so a further check on
    // the same day hides it. The default 0 is no day of the month, so a first run opens it.
    if (day != LastCriticalUpdateDate()) {
        Engine::Log::Info("open update dialog");
        SetLastCriticalUpdateDate(day);
        if (ForceUpdateScreen) ForceUpdateScreen->SetActive(true);
    } else if (ForceUpdateScreen) {
        ForceUpdateScreen->SetActive(false);
    }
}

void KorvelSdkManager::HideForceUpdate() {
    if (ForceUpdateScreen) ForceUpdateScreen->SetActive(false);
}

void KorvelSdkManager::UpdateAppUrl() { OpenRateURLs(); }

void KorvelSdkManager::OpenRateURLs() {
    LogIfFailed(
        runtime().GetService<Engine::Browser>().OpenUrl(FillUrlPattern(PlayStoreUrl, crossPromoAssetsRoot.BundleId)),
        "cannot open the store page");
}

void KorvelSdkManager::GoToStoreRate() {
    if (crossPromoAssetsRoot.display_direct_review == 1) {
        // The prompt is optional, hence the test before the call. A missing prompt and one that
        // returns false are both logged, and the store page is not opened in its place.
        if (!directReview || !directReview()) Engine::Log::Error("there is no review prompt");
        return;
    }
    OpenRateURLs();
}

void KorvelSdkManager::Rate() {
    if (RatePopUpScreen) {
        RatePopUpScreen->SetActive(true);
    } else {
        Engine::Log::Error("there is no rating pop-up");
    }
}

void KorvelSdkManager::Share() {
    std::string text = "Try it out!  \n for Android User  " +
                       FillUrlPattern(PlayStoreUrl, crossPromoAssetsRoot.BundleId) + "   \n IPhone User  " +
                       FillUrlPattern(AppStoreUrl, crossPromoAssetsRoot.appStoreID);
    // The callback holds a copy of showToast, not this, so it does not depend on the manager still
    // being there when the result comes.
    runtime().GetService<Engine::ShareSheet>().Share(productName, std::move(text), [toast = showToast](Engine::ShareResult result) {
        Engine::Log::Info("Share result: {}, selected app: {}", result.result, result.target);
        // The desktop's sheet is the clipboard: the user learns where the links went.
        if (result.target == "clipboard" && toast) toast("Links copied to the clipboard");
    });
}

void KorvelSdkManager::MoreApps() {
    // An empty address means there is no such page: nothing is opened and nothing logged.
    if (crossPromoAssetsRoot.moreappurl.empty()) return;
    LogIfFailed(runtime().GetService<Engine::Browser>().OpenUrl(crossPromoAssetsRoot.moreappurl),
                "cannot open the more-apps page");
}

void KorvelSdkManager::PrivacyPolicy() {
    LogIfFailed(runtime().GetService<Engine::Browser>().OpenUrl(crossPromoAssetsRoot.PrivacyPolicy),
                "cannot open the privacy policy");
}

void KorvelSdkManager::AppTrackTransperancy() {
    Engine::Log::Info("App Tracking Transparency status not checked: the platform is not iOS");
}

// DefaultConfig returns this text as long as the preferences hold none.
void KorvelSdkManager::DebugFilledData() { LastJSON = ConfigToText(crossPromoAssetsRoot); }

void KorvelSdkManager::openFile(const std::string&) {}

std::string KorvelSdkManager::ResolveAddress(const std::string& address) const {
    return ResolveReference(ConfigFileURL, address);
}

void KorvelSdkManager::ReplaceRecord(KvCrossPromoAssetRoot record) {
    crossPromoAssetsRoot = std::move(record);
    // This tells a running cache walk to stop. A swap without it would let the walk apply old
    // positions to the new lists and mark the wrong entries.
    ++recordGeneration;
}

int KorvelSdkManager::Today() const {
    // When set, this function stands in for the clock; otherwise the result is the local day of
    // the month, 1 to 31.
    if (today) return today();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
}

// Local files are fetched only for a configuration that is itself a local file (the bundled one).
Engine::HttpRequestOptions KorvelSdkManager::RequestOptions(std::size_t maxBytes) const {
    // Built anew for each request, so a changed ConfigFileURL is taken into account. Callers pick
    // the size limit: configMaxBytes for the configuration, cacheMaxBytes for media.
    Engine::HttpRequestOptions options;
    options.connectTimeoutSeconds = connectTimeoutSeconds;
    options.timeoutSeconds = requestTimeoutSeconds;
    options.maxBytes = maxBytes;
    options.allowFile = IsFileAddress(ConfigFileURL);
    return options;
}

}  // namespace KorvelSdk
