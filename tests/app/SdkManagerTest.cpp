/*
 * Runs the SDK manager through complete app starts against a local web server, an in-memory store
 * and a temporary data folder. At creation the manager fills its record from the saved text or,
 * failing that, the default text. The first frames then fetch the configuration, and only a
 * successful fetch saves the new text, starts the ads, checks for an update and begins the video
 * cache walk. Store and folder last for a whole test while the runtime is replaced at each start,
 * so options and saved text must be set before creation.
 */
#include "promo/config/KorvelSdkManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Browser.h"
#include "engine/services/Platform.h"
#include "engine/platform/Resources.h"
#include "engine/services/SettingsStore.h"
#include "engine/platform/ShareSheet.h"
#include "engine/sandbox/AdSandbox.h"
#include "engine/sandbox/Mediation.h"
#include "promo/ads/AdmobManager.h"
#include "promo/ads/KorvelAd.h"
#include "promo/config/SdkSettings.h"
#include "scenes/AdObjects.h"
#include "scenes/SdkObjects.h"
#include "support/LoopbackHttpServer.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using Engine::Log::Level;
using KorvelSdk::KorvelSdkManager;

// Step length for all frames here; the timing check in the cache walk expresses its tolerance in
// it.
constexpr float kFrame = 1.0f / 60;

// The default text of these tests: one promoted app, no update check.
const std::string kLastJson =
    R"({"BundleId": "com.lastjson.app", "ISAppKey": "lastjson-key", "AdmobBID": ["lastjson-banner"],
        "AdmobInID": ["lastjson-interstitial"]})";

// Starts of the app against one settings store and one data folder: each Start() is a fresh
// runtime with a new manager, as a new run of the app would be.
class SdkManagerTest : public ::testing::Test {
protected:
    SdkManagerTest() {
        options.settings.configUrl = server.Url("/promo/config.json");
        options.settings.lastJson = kLastJson;
        // Reads the fixture's field at each call, so a test can move to the next day by changing
        // the number while the manager is alive.
        options.today = [this] { return day; };
        options.appVersion = "1.1.7";
    }

    // Builds the manager (it wakes at once) without running a frame.
    KorvelSdkManager& Create() {
        // The pointer refers into the old runtime, which the next line destroys, so it is cleared
        // first.
        manager = nullptr;
        runtime = std::make_unique<Engine::Runtime>();
        auto& platform = runtime->GetService<Engine::Platform>();
        // Store, folder and resources have to be in place before the manager is built, because it
        // reads its saved text as soon as it wakes.
        platform.SetPrefs(&store);
        platform.SetPersistentDataPath(data.Path());
        platform.SetResources(Engine::Resources({DORVANE_SOURCE_ASSETS_DIR}));
        manager = &Scenes::BuildSdkManager(*runtime, options);
        return *manager;
    }
    // The same with the ad layers beside the manager, as the app builds them.
    KorvelSdkManager& CreateWithAds() {
        Create();
        Scenes::AdOptions ads;
        // The probe goes to a port that refuses connections, so the ad layers never depend on a
        // real network.
        ads.settings.probeUrl = probePort.Url("/probe");
        Scenes::BuildAdLayer(*runtime, ads);
        return *manager;
    }
    Engine::Sandbox::AdSandbox& sandbox() { return runtime->GetService<Engine::Sandbox::AdSandbox>(); }

    // A start of the app: creation, then frames until the start-up sequence has finished.
    KorvelSdkManager& StartAndFetch() {
        Create();
        runtime->Step(kFrame);
        // EXPECT and not ASSERT, because gtest's fatal assertions can be used only in functions
        // returning void.
        EXPECT_TRUE(StepUntil([&] { return manager->setupTask().done(); }));
        return *manager;
    }

    bool StepUntil(const std::function<bool()>& done, std::chrono::seconds limit = 10s) {
        // The local server answers in real time, so the limit is in real seconds and not in
        // frames.
        return StepUntilReal(*runtime, kFrame, done, limit);
    }

    void RunFor(float seconds) { runtime->RunFrames(int(seconds / kFrame + 0.5f), kFrame); }

    Engine::Browser& browser() { return runtime->GetService<Engine::Browser>(); }

    int day = 5;
    Engine::Log::Capture log;
    RefusingPort probePort;
    LoopbackHttpServer server;
    TempFolder data;
    Engine::SettingsStore store = Engine::SettingsStore::OpenInMemory();
    Scenes::SdkOptions options;
    // Declared after the store, the folder and the server, so it is destroyed before them and
    // nothing in it outlives what it points to.
    std::unique_ptr<Engine::Runtime> runtime;
    // Not owned: the manager lives in the runtime, and this pointer is good only until the next
    // creation.
    KorvelSdkManager* manager = nullptr;
};

// Follows two starts. The first works with the default record while saving what it fetched, and
// the second reads the saved text, so the id goes from com.lastjson.app to com.server.app.
TEST_F(SdkManagerTest, FirstRunUsesTheDefaultTextAndTheFetchedTextTakesEffectNextStart) {
    // The server escapes every quote with a backslash.
    server.Route("/promo/config.json", 200,
                 R"({\"BundleId\":\"com.server.app\",\"ISAppKey\":\"server-key\",\"AdmobBID\":[\"server-banner\"]})");
    CreateWithAds();
    EXPECT_EQ(KorvelSdkManager::Instance(*runtime), manager);
    EXPECT_EQ(manager->ConfigFileURL, server.Url("/promo/config.json"));
    int arrived = 0;
    // Added before the first frame, since the arrival is announced once and a later listener would
    // miss it.
    KorvelSdkManager::OnDataArrive(*runtime).Add([&] { ++arrived; });
    EXPECT_FALSE(manager->isCrossPromoDataArrived);

    runtime->Step(kFrame);
    ASSERT_TRUE(StepUntil([&] { return manager->setupTask().done(); }));
    // The served text with its backslashes removed, which is the form that gets saved.
    const std::string plain = R"({"BundleId":"com.server.app","ISAppKey":"server-key","AdmobBID":["server-banner"]})";
    EXPECT_EQ(store.GetString("DefaultConfig"), plain);
    EXPECT_EQ(manager->crossPromoAssetsRoot.BundleId, "com.lastjson.app");  // this run keeps the default
    // The ad network's adapter first, with this run's record, then the orchestrator.
    EXPECT_EQ(KorvelSdk::AdmobManager::Instance(*runtime)->BannerAdsIds, std::vector<std::string>{"lastjson-banner"});
    EXPECT_TRUE(runtime->GetService<Engine::Sandbox::Mediation>().initialized());
    // After a failed fetch this reads 0.0, so the value here shows that the orchestrator was
    // started.
    EXPECT_EQ(KorvelSdk::KorvelAd::lastInterstitial(*runtime), -1000.0);
    ASSERT_GE(sandbox().loadLog().size(), 2u);
    // The log keeps the order of requests, so the first two entries show that the adapter loads
    // before mediation does.
    EXPECT_EQ(sandbox().loadLog()[0], "network.interstitial lastjson-interstitial");
    EXPECT_TRUE(sandbox().loadLog()[1].starts_with("mediation.")) << sandbox().loadLog()[1];
    EXPECT_TRUE(manager->isCrossPromoDataArrived);
    EXPECT_EQ(arrived, 1);
    EXPECT_TRUE(log.Contains("SetupServerFile"));
    EXPECT_TRUE(log.Contains("Load Completed"));
    EXPECT_TRUE(log.Contains("All Data arrives sucessfully => " + plain));
    EXPECT_EQ(server.Hits("/promo/config.json"), 1);

    // Built without the ad layers this time, and the start-up sequence still has to finish.
    StartAndFetch();
    EXPECT_EQ(manager->crossPromoAssetsRoot.BundleId, "com.server.app");
    EXPECT_EQ(manager->crossPromoAssetsRoot.AdmobBID, (std::vector<std::string>{"server-banner"}));
}

// Four failures at different stages: an error status (twice), no connection at all, and a good
// status with text that cannot be unescaped. Each must leave the saved text and the record alone
// and stop the sequence before the ads, the video walk and the update check.
TEST_F(SdkManagerTest, FailedFetchLeavesTheStoreAndRunsNothingAfterIt) {
    RefusingPort refusing;
    struct Case {
        const char* name;
        std::string url;
    };
    server.Route("/missing.json", 404, "not found");
    server.Route("/broken.json", 500, "{}");
    // A backslash followed by q is not a JSON escape, so this fails after the download has
    // succeeded.
    server.Route("/bad-escape.json", 200, R"({"a": "\q"})");
    const Case cases[] = {
        {"404", server.Url("/missing.json")},
        {"500", server.Url("/broken.json")},
        {"refused", refusing.Url("/config.json")},
        {"unescape failure", server.Url("/bad-escape.json")},
    };
    for (const auto& c : cases) {
        // Saved again for every case because the store is shared. The text asks for version 9,
        // which sorts after 1.1.7, so the update screen would open if the check ran.
        ASSERT_TRUE(store
                        .SetString("DefaultConfig", R"({"BundleId": "com.saved.app", "display_forceupdate": 1,
            "minversionforceupdate": "9"})")
                        .ok());
        options.settings.configUrl = c.url;
        int arrived = 0;
        CreateWithAds();
        KorvelSdkManager::OnDataArrive(*runtime).Add([&] { ++arrived; });
        // Cleared after creation, so the checks below see only lines written by the fetch.
        log.Clear();
        runtime->Step(kFrame);
        ASSERT_TRUE(StepUntil([&] { return manager->setupTask().done(); })) << c.name;
        EXPECT_EQ(manager->crossPromoAssetsRoot.BundleId, "com.saved.app") << c.name;
        EXPECT_THAT(store.GetString("DefaultConfig"), ::testing::HasSubstr("com.saved.app")) << c.name;
        EXPECT_FALSE(manager->isCrossPromoDataArrived) << c.name;
        EXPECT_EQ(arrived, 0) << c.name;
        EXPECT_FALSE(runtime->GetService<Engine::Sandbox::Mediation>().initialized()) << c.name;
        EXPECT_EQ(KorvelSdk::KorvelAd::lastInterstitial(*runtime), 0.0) << c.name;
        EXPECT_TRUE(sandbox().loadLog().empty()) << c.name;
        // An invalid handle means the video walk was never started, not just that it is
        // unfinished.
        EXPECT_FALSE(manager->videoTask().valid()) << c.name;
        EXPECT_FALSE(manager->ForceUpdateScreen->activeSelf()) << c.name;  // no update check either
        EXPECT_FALSE(log.Contains("Load Completed")) << c.name;
        EXPECT_TRUE(log.Contains(Level::Error, "configuration fetch from")) << c.name;
    }
}

// Text that cannot be used gives a record with its built-in values. The first two rows also show
// that unusable saved text does not fall back on the default text: the default is valid there, yet
// its id must not appear.
TEST_F(SdkManagerTest, UnusableTextAtCreationGivesConstructorValues) {
    struct Case {
        const char* name;
        std::string saved;  // "DefaultConfig"; empty: nothing saved
        std::string lastJson;
    };
    const Case cases[] = {
        {"saved text not JSON", "{\"BundleId\": ", kLastJson},
        {"saved text not an object", "[1, 2]", kLastJson},
        {"nothing saved, blank default text", "", "   "},
        {"nothing saved, default text not JSON", "", "not json"},
    };
    for (const auto& c : cases) {
        // Text saved by an earlier row would otherwise take precedence over the default text being
        // tested.
        ASSERT_TRUE(store.DeleteAll().ok());
        if (!c.saved.empty()) {
            ASSERT_TRUE(store.SetString("DefaultConfig", c.saved).ok());
        }
        options.settings.lastJson = c.lastJson;
        log.Clear();
        Create();
        EXPECT_EQ(KorvelSdkManager::Instance(*runtime), manager) << c.name;
        EXPECT_EQ(manager->crossPromoAssetsRoot.ad_Start_Level, 4) << c.name;
        EXPECT_TRUE(manager->crossPromoAssetsRoot.BundleId.empty()) << c.name;
        EXPECT_EQ(manager->crossPromoAssetsRoot.minversionforceupdate, "0") << c.name;
        // No frame runs in this test, so the fetch cannot add errors of its own and the single one
        // must come from reading the text.
        EXPECT_EQ(log.Count(Level::Error), 1u) << c.name << "\n" << log.Text();
    }
}

TEST_F(SdkManagerTest, TheFirstManagerStaysAndSurvivesSceneChanges) {
    server.Route("/promo/config.json", 200, "{}");
    KorvelSdkManager& first = Create();
    // Creation still returns a reference to the second manager, but that object is gone by the
    // end, so it must not be used afterwards.
    KorvelSdkManager& second = Scenes::BuildSdkManager(*runtime, options);
    EXPECT_EQ(KorvelSdkManager::Instance(*runtime), &first);
    // The new scene creates nothing, so a manager found after loading it must have been carried
    // over.
    runtime->RegisterScene(1, "editor", [](Engine::Runtime&) {});
    ASSERT_TRUE(runtime->LoadScene(1).ok());
    runtime->Step(kFrame);
    ASSERT_TRUE(StepUntil([&] { return first.setupTask().done(); }));
    // Comparing the whole list shows two things at once: the first manager survived and the second
    // did not.
    EXPECT_EQ(runtime->FindObjectsOfType<KorvelSdkManager>(true), (std::vector<KorvelSdkManager*>{&first}));
    EXPECT_EQ(server.Hits("/promo/config.json"), 1);  // the second never fetched
    EXPECT_TRUE(first.isCrossPromoDataArrived);
    (void)second;
}

// Versions are compared as text, character by character. "1.9" sorts after "1.10" because 9 is
// greater than 1 at the third character, so the first row opens the pop-up and the second does
// not. Equal versions do not open it, and the switch counts only when it is exactly 1.
TEST_F(SdkManagerTest, UpdatePopUpOpensWhenTheMinimumSortsAfterTheAppVersion) {
    struct Case {
        const char* minimum;
        const char* app;
        int check;
        bool opens;
    };
    const Case cases[] = {
        {"1.9", "1.10", 1, true},  {"1.10", "1.9", 1, false},  {"1.1.7", "1.1.7", 1, false},
        {"2.0", "1.1.7", 1, true}, {"2.0", "1.1.7", 0, false}, {"2.0", "1.1.7", 2, false},
    };
    for (const auto& c : cases) {
        // The date of the last prompt is in the store; left there, it would keep the pop-up shut
        // for every row after the first that opens it.
        ASSERT_TRUE(store.DeleteAll().ok());
        Create();
        manager->crossPromoAssetsRoot.minversionforceupdate = c.minimum;
        manager->crossPromoAssetsRoot.display_forceupdate = c.check;
        manager->appVersion = c.app;
        manager->CheckForForceUpdate();
        EXPECT_EQ(manager->ForceUpdateScreen->activeSelf(), c.opens) << c.minimum << " vs " << c.app;
        // The day is recorded only when the pop-up opens, so a check that finds nothing does not
        // use up the day's prompt.
        EXPECT_EQ(manager->LastCriticalUpdateDate(), c.opens ? day : 0) << c.minimum << " vs " << c.app;
    }
}

TEST_F(SdkManagerTest, UpdatePopUpAtMostOncePerDay) {
    Create();
    manager->UpdatepopupOpen();
    EXPECT_TRUE(manager->ForceUpdateScreen->activeSelf());
    EXPECT_TRUE(log.Contains("open update dialog"));
    // The screen is still open from the first call, so a refused second call on the same day also
    // has to close it.
    manager->UpdatepopupOpen();
    EXPECT_FALSE(manager->ForceUpdateScreen->activeSelf());
    // The manager asks for the date again at each call, so this is enough to allow the next
    // prompt.
    day = 6;
    manager->UpdatepopupOpen();
    EXPECT_TRUE(manager->ForceUpdateScreen->activeSelf());
    EXPECT_EQ(store.GetInt("LastCriticalUpdateDate"), 6);

    // The pop-up's buttons.
    auto& operations = runtime->GetService<Engine::OperationRegistry>();
    // Called by name, the way the pop-up's buttons reach the manager.
    ASSERT_TRUE(operations.Call("KorvelSdkManager.UpdateAppUrl").ok());
    ASSERT_EQ(browser().opened().size(), 1u);
    EXPECT_EQ(browser().opened().back(), "https://play.google.com/store/apps/details?id=com.lastjson.app");
    ASSERT_TRUE(operations.Call("KorvelSdkManager.HideForceUpdate").ok());
    EXPECT_FALSE(manager->ForceUpdateScreen->activeSelf());
}

TEST_F(SdkManagerTest, StartUpChecksForAnUpdate) {
    server.Route("/promo/config.json", 200, "{}");
    // "1.2" sorts after the fixture's "1.1.7" at the third character. The setting is in the
    // default text because fetched text would count only from the next start.
    options.settings.lastJson = R"({"display_forceupdate": 1, "minversionforceupdate": "1.2"})";
    StartAndFetch();
    EXPECT_TRUE(manager->ForceUpdateScreen->activeSelf());
    EXPECT_TRUE(log.Contains("version1 is greater"));
}

TEST_F(SdkManagerTest, OutwardLinks) {
    options.settings.lastJson = R"({"BundleId": "com.q.app", "appStoreID": "42", "PrivacyPolicy":
        "https://q.example/privacy", "moreappurl": ""})";
    Engine::SceneObject* ratePopUp = nullptr;
    Create();
    // The test supplies its own pop-up, since the manager is built here without the editor around
    // it. It starts hidden so that the effect of Rate can be seen.
    ratePopUp = &runtime->CreateObject("RatePopUp");
    ratePopUp->SetActive(false);
    manager->RatePopUpScreen = ratePopUp;

    manager->Rate();
    EXPECT_TRUE(ratePopUp->activeSelf());
    manager->MoreApps();
    // An empty address opens nothing.
    EXPECT_TRUE(browser().opened().empty());
    manager->PrivacyPolicy();
    manager->GoToStoreRate();
    EXPECT_EQ(browser().opened(),
              (std::vector<std::string>{"https://q.example/privacy",
                                        "https://play.google.com/store/apps/details?id=com.q.app"}));
    manager->crossPromoAssetsRoot.display_direct_review = 1;
    manager->GoToStoreRate();  // the in-app review instead; there is none in this runtime
    EXPECT_EQ(browser().opened().size(), 2u);
    // Only the scheme makes this address unacceptable: it is neither handed to the browser nor
    // ignored silently, but logged as an error.
    manager->crossPromoAssetsRoot.moreappurl = "file:///etc/passwd";
    manager->MoreApps();
    EXPECT_EQ(browser().opened().size(), 2u);
    EXPECT_TRUE(log.Contains(Level::Error, "cannot open the more-apps page"));

    manager->Share();
    auto& sheet = runtime->GetService<Engine::ShareSheet>();
    EXPECT_EQ(sheet.lastSubject(), "Dorvane");
    EXPECT_EQ(sheet.lastText(),
              "Try it out!  \n for Android User  https://play.google.com/store/apps/details?id=com.q.app   \n "
              "IPhone User  https://apps.apple.com/app/id42");
    // The result of sharing arrives in a later frame, not inside the call.
    runtime->RunFrames(2, kFrame);
    EXPECT_TRUE(log.Contains("Share result: "));

    manager->AcceptGDPR();
    EXPECT_EQ(store.GetInt("PrivacyAccepted"), 1);
    manager->DebugFilledData();
    // The match has no space after the colon, unlike the default text, so the JSON must have been
    // written anew from the record.
    EXPECT_NE(manager->LastJSON.find("\"appStoreID\":\"42\""), std::string::npos);
}

// The ordinary start finishes first and leaves the default record in use, so the new id can only
// come from the direct load. A failed direct load then has to keep that record.
TEST_F(SdkManagerTest, DirectLoadReplacesTheRecordInUse) {
    Create();
    server.Route("/promo/config.json", 200, R"({\"BundleId\": \"com.direct.app\"})");
    runtime->Step(kFrame);
    ASSERT_TRUE(StepUntil([&] { return manager->setupTask().done(); }));
    Engine::TaskHandle direct = manager->StartTask(manager->IEDirectLoadDataFromServer());
    ASSERT_TRUE(StepUntil([&] { return direct.done(); }));
    EXPECT_EQ(manager->crossPromoAssetsRoot.BundleId, "com.direct.app");
    EXPECT_EQ(manager->LastJSON, R"({"BundleId": "com.direct.app"})");

    // The body of the error answer is expected in the log, so it differs from anything else in the
    // test.
    server.Route("/promo/config.json", 404, "gone");
    direct = manager->StartTask(manager->IEDirectLoadDataFromServer());
    ASSERT_TRUE(StepUntil([&] { return direct.done(); }));
    EXPECT_TRUE(log.Contains(Level::Error, "USer Craetion failed : gone"));
    EXPECT_EQ(manager->crossPromoAssetsRoot.BundleId, "com.direct.app");
}

// The walk's configuration: app A has a cached video, a missing one, a new one and a second entry
// under the new one's name; the next app's name reaches out of the data folder; app C has an
// absolute address and a file address, which only a file configuration may use.
std::string WalkConfig(const std::string& absoluteVideo, const std::string& fileVideo) {
    // Relative addresses start from the folder of the configuration, so "videos/new.mp4" is
    // requested as /promo/videos/new.mp4. The cached file is named from the app name, the entry's
    // name and the extension: "A" and "_3" give A_3.mp4.
    return R"({"data": [
        {"appname": "A", "appiconurl": {"url": "icons/a.jpg", "name": "_icon"}, "appvideourl": [
            {"url": "videos/cached.mp4", "name": "_1"}, {"url": "videos/missing.mp4", "name": "_2"},
            {"url": "videos/new.mp4", "name": "_3"}, {"url": "videos/other.mp4", "name": "_3"}]},
        {"appname": "../evil", "appiconurl": {"url": "icons/evil.jpg", "name": "_icon"}, "appvideourl": [
            {"url": "videos/new.mp4", "name": "_x"}]},
        {"appname": "C", "appiconurl": {"url": "icons/missing.jpg", "name": "_icon"}, "appvideourl": [
            {"url": ")" +
           absoluteVideo + R"(", "name": "_abs"}, {"url": ")" + fileVideo + R"(", "name": "_file"}]}]})";
}

// Walks one configuration that mixes present, missing, new, duplicate and refused entries, and
// checks files, flags and server hits for them. The counts matter as much as the files, since they
// show what was never requested.
TEST_F(SdkManagerTest, VideoCacheWalk) {
    TempFolder outside;
    std::filesystem::path secret = outside.Write("secret.mp4", "secret");
    server.Route("/promo/config.json", 200, "{}");
    server.Route("/promo/videos/new.mp4", 200, "NEW VIDEO");
    server.Route("/promo/videos/other.mp4", 200, "OTHER");
    server.Route("/elsewhere/abs.mp4", 200, "ABSOLUTE");
    // The walk uses the record of the current start, so its entries go into the default text while
    // the server hands out an empty object.
    options.settings.lastJson = WalkConfig(server.Url("/elsewhere/abs.mp4"), "file://" + secret.string());
    // Written before the start, so the walk finds it in the cache and makes no request for it.
    data.Write("A_1.mp4", "ALREADY");

    Create();
    runtime->Step(kFrame);
    ASSERT_TRUE(StepUntil([&] { return manager->setupTask().done(); }));
    ASSERT_TRUE(manager->videoTask().valid());
    // The one-second wait after a write runs on the runtime's clock.
    const auto& videos = manager->crossPromoAssetsRoot.data[0].appvideourl;
    ASSERT_TRUE(StepUntil([&] { return std::filesystem::exists(data.Path() / "A_3.mp4"); }));
    double written = runtime->time().time;
    ASSERT_TRUE(StepUntil([&] { return videos[2].isDownloaded; }));
    // Frames are 1/60 of a second and the file is noticed only between them, so the measured wait
    // may differ from one second by a frame or two.
    EXPECT_NEAR(runtime->time().time - written, 1.0, 2.5 * kFrame);
    ASSERT_TRUE(StepUntil([&] { return manager->videoTask().done(); }));

    EXPECT_TRUE(videos[0].isDownloaded);
    EXPECT_FALSE(videos[1].isDownloaded);
    // The fourth entry shares the name A_3.mp4 with the third, so it counts as downloaded although
    // its own address is never asked for.
    EXPECT_TRUE(videos[3].isDownloaded);
    EXPECT_EQ(TempFolder::ReadAll(data.Path() / "A_1.mp4"), "ALREADY");
    EXPECT_EQ(TempFolder::ReadAll(data.Path() / "A_3.mp4"), "NEW VIDEO");
    EXPECT_EQ(server.Hits("/promo/videos/cached.mp4"), 0);
    EXPECT_EQ(server.Hits("/promo/videos/missing.mp4"), 1);
    EXPECT_EQ(server.Hits("/promo/videos/new.mp4"), 1);
    EXPECT_EQ(server.Hits("/promo/videos/other.mp4"), 0);  // same name: found present
    EXPECT_TRUE(log.Contains("video is available " + (data.Path() / "A_1.mp4").string()));
    EXPECT_TRUE(log.Contains("video is available " + (data.Path() / "A_3.mp4").string()));
    EXPECT_TRUE(log.Contains("video is downloading4"));
    EXPECT_TRUE(log.Contains(" video Path : " + (data.Path() / "A_3.mp4").string()));
    EXPECT_TRUE(log.Contains(Level::Error, "refused cache file name: ../evil_x.mp4"));
    EXPECT_FALSE(manager->crossPromoAssetsRoot.data[1].appvideourl[0].isDownloaded);
    // The refused name would have landed in the parent of the data folder, so that is where the
    // test looks.
    EXPECT_FALSE(std::filesystem::exists(data.Path().parent_path() / "evil_x.mp4"));
    const auto& c = manager->crossPromoAssetsRoot.data[2].appvideourl;
    EXPECT_TRUE(c[0].isDownloaded);
    EXPECT_EQ(TempFolder::ReadAll(data.Path() / "C_abs.mp4"), "ABSOLUTE");
    // A configuration fetched over HTTP may not pull in local files, even one that exists and can
    // be read.
    EXPECT_FALSE(c[1].isDownloaded);
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "C_file.mp4"));
    // Every request ends with the closing line: two downloads, two errors.
    size_t closing = 0;
    for (const auto& line : log.Lines()) closing += line.text == "video is downloaded";
    // The downloads are A_3 and C_abs; the errors are the missing video and the refused file
    // address. The entry with the bad name is turned down before it becomes a request and adds no
    // line.
    EXPECT_EQ(closing, 4u);

    // Icons, by the same rules and without the wait.
    data.Write("A_icon.jpg", "ICON");
    // The route is added just before the walk is started by hand, so this icon can now be fetched
    // despite its name.
    server.Route("/promo/icons/missing.jpg", 200, "C ICON");
    Engine::TaskHandle icons = manager->StartTask(manager->DownloadIcons());
    ASSERT_TRUE(StepUntil([&] { return icons.done(); }));
    EXPECT_TRUE(manager->crossPromoAssetsRoot.data[0].appiconurl.isDownloaded);
    EXPECT_FALSE(manager->crossPromoAssetsRoot.data[1].appiconurl.isDownloaded);
    EXPECT_TRUE(manager->crossPromoAssetsRoot.data[2].appiconurl.isDownloaded);
    EXPECT_EQ(TempFolder::ReadAll(data.Path() / "C_icon.jpg"), "C ICON");
    EXPECT_TRUE(log.Contains("Banner is available " + (data.Path() / "A_icon.jpg").string()));
    EXPECT_TRUE(log.Contains(" Banner Path : " + (data.Path() / "C_icon.jpg").string()));
    EXPECT_TRUE(log.Contains(Level::Error, "refused cache file name: ../evil_icon.jpg"));
}

// The entries have empty names, so each cache file is called after its app alone. None may be
// requested, marked as downloaded or written.
TEST_F(SdkManagerTest, RefusedCacheFileNames) {
    server.Route("/promo/config.json", 200, "{}");
    server.Route("/promo/v.mp4", 200, "V");
    TempFolder outside;
    // The last name is ordinary in itself but already exists as a link leading out of the folder;
    // writing to it would change the file outside.
    std::filesystem::create_symlink(outside.Write("target.mp4", "outside"), data.Path() / "evil.mp4");
    // These go into JSON, so each backslash is escaped for C++ and again for JSON: the second name
    // is read as a\\b there and ends up with one backslash, and the third gets a real tab.
    const char* names[] = {"a/b", "a\\\\b", "tab\\there", "nul\\u0000", "del\x7f", "evil"};
    std::string apps;
    for (const char* name : names) {
        if (!apps.empty()) apps += ",";
        apps += R"({"appname": ")" + std::string(name) + R"(", "appvideourl": [{"url": "v.mp4", "name": ""}]})";
    }
    options.settings.lastJson = R"({"data": [)" + apps + "]}";
    StartAndFetch();
    ASSERT_TRUE(StepUntil([&] { return manager->videoTask().done(); }));
    EXPECT_EQ(server.Hits("/promo/v.mp4"), 0);
    for (const auto& app : manager->crossPromoAssetsRoot.data) EXPECT_FALSE(app.appvideourl[0].isDownloaded);
    size_t refused = 0;
    for (const auto& line : log.Lines()) {
        // The icon walk that follows refuses the same names with ".jpg".
        refused += line.text.starts_with("refused cache file name: ") && line.text.find(".mp4") != std::string::npos;
    }
    // One refusal for each of the six names, so none was skipped silently.
    EXPECT_EQ(refused, std::size(names));
    // The file behind the link must still have its old content.
    EXPECT_EQ(TempFolder::ReadAll(outside.Path() / "target.mp4"), "outside");
}

// With both settings cleared, the manager reads the configuration shipped with the app, for the
// first record as well as for the fetch. Its address is a file address, so here the videos may be
// copied from local files.
TEST_F(SdkManagerTest, BundledConfigurationWorksOffline) {
    options.settings.configUrl.clear();
    options.settings.lastJson.clear();
    StartAndFetch();
    EXPECT_TRUE(manager->ConfigFileURL.starts_with("file:///")) << manager->ConfigFileURL;
    EXPECT_EQ(manager->crossPromoAssetsRoot.BundleId, "com.quillet.dorvane");
    EXPECT_TRUE(manager->isCrossPromoDataArrived);
    Engine::Resources resources({DORVANE_SOURCE_ASSETS_DIR});
    // The saved text must match the shipped file exactly, so unescaping may not alter text that is
    // plain already.
    EXPECT_EQ(store.GetString("DefaultConfig"), *resources.LoadText("promo/config.json"));
    ASSERT_TRUE(StepUntil([&] { return manager->videoTask().done(); }));
    for (const auto& app : manager->crossPromoAssetsRoot.data) {
        for (const auto& video : app.appvideourl) {
            EXPECT_TRUE(video.isDownloaded) << app.appname << video.name;
            auto bundled = resources.LoadBytes("promo/" + video.url);
            ASSERT_TRUE(bundled.ok());
            // The cached copy is compared byte for byte with the shipped video, under the same
            // naming rule as for downloads.
            std::string cached = TempFolder::ReadAll(data.Path() / (app.appname + video.name + ".mp4"));
            EXPECT_EQ(cached, std::string(bundled->begin(), bundled->end())) << app.appname << video.name;
        }
    }
}

}  // namespace
