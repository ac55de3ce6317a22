/*
 * Runs the promotion box, the house interstitial and the more-games screen inside the test
 * process, with an ad network that never fills. The usual path is to put app records and their
 * cached files in place with Promote, build a screen, and announce the configuration with Arrive,
 * before or after the building as the case needs. The test then advances app time and checks the
 * video player, the visible objects, the opened pages or the ad flow's callback. An app's position
 * in the configuration list ties these together: position 2 is "App2", and its trailer is
 * App2_trailer.mp4.
 */
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "engine/platform/Browser.h"
#include "engine/services/VideoPlayback.h"
#include "engine/services/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "promo/config/KvBannerDetails.h"
#include "promo/crosspromo/KvBannerCollection.h"
#include "promo/crosspromo/KvBringtoFront.h"
#include "promo/crosspromo/KvRotate.h"
#include "promo/crosspromo/KvCrosspromo.h"
#include "promo/events/KvEventManager.h"
#include "scenes/CrossPromoScreens.h"

namespace {

using KorvelSdk::KvCrossPromoAsset;
using KorvelSdk::CrossPromo::KvBannerCollection;
using KorvelSdk::CrossPromo::KvCrosspromo;

std::string Fixture(const std::string& name) { return std::string(DORVANE_TEST_DATA_DIR) + "/" + name; }

class CrossPromoTest : public ::testing::Test, public AdsFixture {
protected:
    CrossPromoTest() {
        runtime.GetService<Engine::VideoPlayback>().frameWaitSeconds = 2.0;
        // Set before Build, so no network ad can be loaded and the ad flow has to fall back on the
        // house interstitial.
        sandbox().behaviour().fillRate = 0.0;
        Build();
        Step();
    }

    // Promoted apps "App0".."AppN-1"; those in `videos` have a cached trailer, those in `icons` a
    // cached icon, as the cache walks leave them.
    void Promote(int count, std::set<int> videos, std::set<int> icons = {}) {
        // The list is replaced, not extended, so a second call in the same test stands for a new
        // record. Files copied by an earlier call stay in the data folder.
        config().data.clear();
        for (int n = 0; n < count; ++n) {
            KvCrossPromoAsset app;
            app.appname = "App" + std::to_string(n);
            app.Aappstoreid = "https://play.google.com/store/apps/details?id=app" + std::to_string(n);
            // The last value is the downloaded flag, and it has to agree with the files copied
            // below. Promote(4, {1, 3}) flags the trailers of App1 and App3 and copies just those
            // two.
            app.appiconurl = {"", "_icon", icons.contains(n)};
            app.appvideourl.push_back({"", "_trailer", videos.contains(n)});
            if (videos.contains(n)) {
                // Overwriting is needed because tests call Promote repeatedly with the same app
                // names, and a plain copy fails when the target exists.
                std::filesystem::copy_file(Fixture("video_3s.mp4"), data.Path() / (app.appname + "_trailer.mp4"),
                                           std::filesystem::copy_options::overwrite_existing);
            }
            if (icons.contains(n)) {
                std::filesystem::copy_file(Fixture("red_8x8.jpg"), data.Path() / (app.appname + "_icon.jpg"),
                                           std::filesystem::copy_options::overwrite_existing);
            }
            config().data.push_back(app);
        }
    }
    // What the start-up sequence does once the configuration has arrived.
    void Arrive() {
        // The flag goes up before the event, so a listener that checks it finds it set. For a
        // house built afterwards the flag is enough, without the event.
        manager->isCrossPromoDataArrived = true;
        KorvelSdk::KorvelSdkManager::OnDataArrive(runtime).Raise();
    }
    KvCrosspromo& House() {
        Engine::SceneObject* root = Scenes::BuildHouseInterstitial(runtime);
        return *root->GetComponentInChildren<KvCrosspromo>(true);
    }
    // A null object counts as not shown, so callers need no check of their own.
    static bool Shown(const Engine::SceneObject* object) { return object && object->ActiveInHierarchy(); }
};

TEST_F(CrossPromoTest, TheOnlyCachedVideoIsChosenWhereverItStands) {
    Promote(3, {2});
    KvCrosspromo& box = Scenes::BuildPromotionBox(runtime);
    box.randomEngine.seed(1);
    for (int draw = 0; draw < 5; ++draw) EXPECT_EQ(box.GiveMeCrossPromoVideoIndex(), 2);
    // Five draws leave a single entry, so a position is noted once and not again at each draw.
    EXPECT_EQ(box.data, std::vector<int32_t>{2});
    EXPECT_EQ(box.CurrentVideoIndex, 2);
}

TEST_F(CrossPromoTest, TwoCachedVideosAreDrawnAtRandomAndDataNeverShrinks) {
    Promote(4, {1, 3});
    KvCrosspromo& box = Scenes::BuildPromotionBox(runtime);
    box.randomEngine.seed(7);
    std::set<int32_t> drawn;
    // Forty draws from a fixed seed give both positions ample chance to come up and make the
    // result repeatable.
    for (int draw = 0; draw < 40; ++draw) drawn.insert(box.GiveMeCrossPromoVideoIndex());
    EXPECT_EQ(drawn, (std::set<int32_t>{1, 3}));
    EXPECT_EQ(box.data, (std::vector<int32_t>{1, 3}));
    // The cache forgets them (a new record): the positions stay known.
    for (auto& app : config().data) app.appvideourl[0].isDownloaded = false;
    const int32_t again = box.GiveMeCrossPromoVideoIndex();
    EXPECT_TRUE(again == 1 || again == 3) << again;
    EXPECT_EQ(box.data, (std::vector<int32_t>{1, 3}));
}

TEST_F(CrossPromoTest, TheBoxHidesWithNothingToPlayAndPlaysOneVideoAfterAnother) {
    Promote(2, {});
    KvCrosspromo& box = Scenes::BuildPromotionBox(runtime);
    Arrive();
    Step();
    EXPECT_FALSE(Shown(box.KvParent));

    // The video walk caches one; the box looks again while hidden.
    Promote(2, {1});
    // Promote raises no event, so the box can find the new video only by looking again by itself,
    // which it must have done within 2.1 seconds.
    RunFor(2.1);
    ASSERT_TRUE(Shown(box.KvParent));
    EXPECT_EQ(box._gameName->text, "App1");
    EXPECT_EQ(box._videoPlayer->url, (data.Path() / "App1_trailer.mp4").string());
    Step();
    EXPECT_EQ(box._videoPlayer->state(), Engine::VideoPlayer::State::Playing);
    int prepared = 0;
    // Added while the first video is already playing, so the count covers only what is prepared
    // afterwards. With one cached video, the next one is the same file again.
    box._videoPlayer->prepareCompleted.Add([&](Engine::VideoPlayer&) { ++prepared; });
    RunFor(3.1);  // the 3-second video ends: the next one is set up and plays from the start
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(Shown(box.KvParent));
    EXPECT_EQ(box._videoPlayer->state(), Engine::VideoPlayer::State::Playing);
    EXPECT_LT(box._videoPlayer->time(), 0.5);
}

TEST_F(CrossPromoTest, ATapOpensTheStorePageAndCallsThePressHook) {
    {
        Engine::Runtime::Batch batch(runtime);
        runtime.CreateObject("KvEventManager").AddComponent<KorvelSdk::KvEventManager>();
    }
    Promote(2, {0});
    config().data[0].Aappstoreid = "https://play.google.com/store/apps/details?id=app0";
    KvCrosspromo& box = Scenes::BuildPromotionBox(runtime);
    Arrive();
    Step();
    box._containerButton->Click();
    auto& browser = runtime.GetService<Engine::Browser>();
    ASSERT_EQ(browser.opened().size(), 1u);
    EXPECT_EQ(browser.opened()[0], "https://play.google.com/store/apps/details?id=app0");
    auto* events = KorvelSdk::KvEventManager::Instance(runtime);
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->lastPressRecord().at("gamename"), "App0");
    EXPECT_EQ(events->lastPressRecord().at("os"), "Android");

    // An address that is not a web page is not opened; the press is still recorded.
    box._currentCrossPromoAsset->Aappstoreid = "file:///etc/passwd";
    box._playButton->Click();
    // Still one page from the first tap but two presses: the container and the play button lead to
    // the same handling, and the press is recorded whether or not a page opens.
    EXPECT_EQ(browser.opened().size(), 1u);
    EXPECT_EQ(events->pressCount(), 2);
}

TEST_F(CrossPromoTest, TheHouseBeforeTheConfigurationShowsNoCloseButtonUntilAVideoIsSetUp) {
    Promote(2, {1});
    KvCrosspromo& house = House();
    Step();
    EXPECT_FALSE(Shown(house.Closebtn));
    // Longer than the 3-second delay of the close button, which shows that the delay does not run
    // from the building of the house.
    RunFor(3.5);
    EXPECT_FALSE(Shown(house.Closebtn)) << "no video has been set up";
    Arrive();
    Step();
    EXPECT_EQ(house._videoPlayer->url, (data.Path() / "App1_trailer.mp4").string());
    // 2.9 and then 0.2 seconds bracket the 3-second mark, now counted from the video's set-up.
    RunFor(2.9);
    EXPECT_FALSE(Shown(house.Closebtn));
    RunFor(0.2);
    EXPECT_TRUE(Shown(house.Closebtn));
    EXPECT_TRUE(house._videoPlayer->isPlaying());
}

TEST_F(CrossPromoTest, TheHouseEndsTheAdFlowWithTrueWhenClosed) {
    Promote(3, {0, 2});
    Arrive();
    ads->ShowForceInterstitial(callbacks.Make());
    KvCrosspromo* house = nullptr;
    // The ad flow built the house itself and returns no reference to it, so it is picked out by
    // isAppOpen.
    for (KvCrosspromo* promo : runtime.FindObjectsOfType<KvCrosspromo>()) {
        if (promo->isAppOpen) house = promo;
    }
    ASSERT_NE(house, nullptr) << "no network ad fills: the house interstitial stands in";
    Engine::SceneObject& root = house->transform().parent()->gameObject();
    // The weak reference is taken before the close, so the test can ask afterwards whether the
    // root still exists without touching a destroyed object.
    Engine::WeakRef<Engine::Object> alive(&root);
    RunFor(3.05);
    ASSERT_TRUE(Shown(house->Closebtn));
    EXPECT_TRUE(callbacks.calls.empty());
    EXPECT_TRUE(house->_videoPlayer->isPlaying());
    house->Closebtn->GetComponent<Engine::Button>()->Click();
    EXPECT_TRUE(callbacks.OnceWith(true));
    EXPECT_FALSE(ads->isIntrestitiallShowing);
    Step();
    EXPECT_FALSE(alive.get()) << "the whole house interstitial is gone";
}

TEST_F(CrossPromoTest, AHouseWithNothingToShowRemovesItselfAndEndsTheFlowWithFalse) {
    struct Case {
        const char* name;
        bool arrived;
        double endsAfter;  // app seconds
    };
    // With the configuration known and no video cached, the house gives up at once. Without a
    // configuration it waits 5 seconds first.
    for (const Case& c : {Case{"no cached video", true, 0.0}, Case{"the configuration never comes", false, 5.0}}) {
        Promote(2, {});
        manager->isCrossPromoDataArrived = c.arrived;
        CallbackLog log;
        log.runtime = &runtime;
        // The house is built directly here, so the state the ad flow would have left is set by
        // hand. Its ending then has a callback to report to.
        ads->isIntrestitiallShowing = true;  // the flow that built it
        ads->_callbackIntrestital = log.Make();
        const double start = runtime.time().time;
        KvCrosspromo& house = House();
        Engine::WeakRef<Engine::Object> alive(&house.gameObject());
        // The limit of 6 seconds lies above the longest expected wait of 5, so a house that never
        // ends fails the check below instead of hanging the test.
        RunUntil([&] { return !log.calls.empty(); }, 6.0);
        ASSERT_TRUE(log.OnceWith(false)) << c.name;
        EXPECT_NEAR(log.calls[0].time - start, c.endsAfter, 0.05) << c.name;
        Step();
        EXPECT_FALSE(alive.get()) << c.name;
    }
}

TEST_F(CrossPromoTest, TheCollectionShowsFiveDistinctAppsOfSevenOrAllOfThreeInOrder) {
    struct Case {
        int apps;
        size_t tiles;
        bool inOrder;
    };
    for (const Case& c : {Case{7, 5, false}, Case{3, 3, true}}) {
        std::set<int> icons;
        for (int n = 0; n < c.apps; ++n) icons.insert(n);
        Promote(c.apps, {}, icons);
        KvBannerCollection& collection = Scenes::BuildAllGamesScreen(runtime);
        // Seeded before Arrive because the tiles are drawn when the configuration arrives. A later
        // seed would not affect the draw.
        collection.randomEngine.seed(3);
        Arrive();
        ASSERT_EQ(collection.tiles().size(), c.tiles) << c.apps;
        std::vector<int32_t> positions;
        for (const auto& tile : collection.tiles()) {
            positions.push_back(tile.position);
            EXPECT_EQ(tile.details->gameNameText->text, "App" + std::to_string(tile.position));
            ASSERT_TRUE(tile.details->image->sprite.texture) << c.apps;
            // Eight pixels is the width of red_8x8.jpg, so the picture comes from the cached file.
            EXPECT_EQ(tile.details->image->sprite.texture->width(), 8);
        }
        EXPECT_EQ(std::set<int32_t>(positions.begin(), positions.end()).size(), c.tiles) << "distinct";
        std::vector<int32_t> sorted = positions;
        std::sort(sorted.begin(), sorted.end());
        if (c.inOrder) {
            EXPECT_EQ(positions, (std::vector<int32_t>{0, 1, 2}));
        } else {
            EXPECT_NE(positions, sorted) << "drawn at random, not the first five in order";
        }
        collection.ShowMoreApps();
        EXPECT_TRUE(Shown(collection.AllGamesScreenObject));
        collection.tiles()[1].details->PlayButton->Click();
        // The page must belong to the app the tile holds, not to the tile's own index: if tile 1
        // holds app 4, the address of app 4 is expected.
        EXPECT_EQ(runtime.GetService<Engine::Browser>().opened().back(),
                  config().data[size_t(positions[1])].Aappstoreid);
        // The next case needs a clean start. Both objects are removed and the flag is lowered, so
        // the new collection waits for its own Arrive, and the step completes the removal.
        runtime.Destroy(collection.gameObject());
        runtime.Destroy(*collection.AllGamesScreenObject);
        manager->isCrossPromoDataArrived = false;
        Step();
    }
}

TEST_F(CrossPromoTest, ShowMoreAppsBeforeAnyTileDoesNothing) {
    Promote(3, {}, {0, 1, 2});
    KvBannerCollection& collection = Scenes::BuildAllGamesScreen(runtime);
    // The apps and icons are in place but Arrive has not been called, so there are no tiles yet
    // and the screen must stay closed.
    collection.ShowMoreApps();
    EXPECT_FALSE(Shown(collection.AllGamesScreenObject));
    EXPECT_TRUE(collection.tiles().empty());
    EXPECT_FALSE(collection.isDataLaoded);
}

TEST_F(CrossPromoTest, TheBoxLeavesADamagedVideoForAnotherOne) {
    Promote(2, {0, 1});
    // Replaces the good trailer after Promote, while its record still says downloaded. The damage
    // can therefore come to light only when the box tries to play it.
    std::filesystem::copy_file(Fixture("video_garbage.mp4"), data.Path() / "App0_trailer.mp4",
                               std::filesystem::copy_options::overwrite_existing);
    KvCrosspromo& box = Scenes::BuildPromotionBox(runtime);
    box.randomEngine.seed(5);
    Arrive();
    RunFor(4.5);  // past the end of the good video: the box keeps to it
    EXPECT_TRUE(Shown(box.KvParent));
    EXPECT_EQ(box._videoPlayer->url, (data.Path() / "App1_trailer.mp4").string());
    EXPECT_EQ(box._videoPlayer->state(), Engine::VideoPlayer::State::Playing);
    // A loop rather than a count, because the draw may pick App1 first and never try the damaged
    // file. If anything failed, it must be App0.
    for (const std::string& file : box.failedFiles()) EXPECT_EQ(file, (data.Path() / "App0_trailer.mp4").string());
}

TEST_F(CrossPromoTest, TheUtilitiesSpinAndBringToFront) {
    Engine::SceneObject& parent = runtime.CreateObject("Parent");
    Engine::SceneObject& first = runtime.CreateObject("First", &parent.transform());
    runtime.CreateObject("Second", &parent.transform());
    auto& front = first.AddComponent<KorvelSdk::CrossPromo::KvBringtoFront>();
    // The last child is the one in front. Enabling moves First from index 0 to 1, behind Second in
    // the list.
    EXPECT_EQ(parent.transform().GetChild(1), &first.transform()) << "enabled: in front";
    runtime.CreateObject("Third", &parent.transform());
    // Third now stands last. Switching the component off and on must move First to the end again,
    // so the move happens at every enabling and not just the first.
    front.SetEnabled(false);
    front.SetEnabled(true);
    EXPECT_EQ(parent.transform().GetChild(2), &first.transform());

    auto& spin = runtime.CreateObject("Spinner").AddComponent<KorvelSdk::CrossPromo::KvRotate>();
    spin.SetPerSecond({0.0f, 0.0f, 90.0f});
    EXPECT_EQ(spin.Space(), KorvelSdk::CrossPromo::KvRotate::RotationSpace::Self);
    RunFor(0.5);
    // 90 degrees per second for half a second makes 45. The tolerance of 0.5 degrees equals 1/180
    // second of turning.
    EXPECT_NEAR(spin.transform().localEulerAngles().z, 45.0f, 0.5f);
}

}  // namespace
