/*
 * Drives AdmobManager against a sandbox ad network that logs load requests, and checks which ad
 * unit ids are asked for, in what order and when. A test fills the configuration or picks the test
 * lists, calls SetUp, lets time run so that loads finish, and then reads the load log, the shown
 * ad or the message log. The id lists have to be in place before SetUp, which takes them over and
 * makes the first requests.
 */
#include "promo/ads/AdmobManager.h"

#include <gtest/gtest.h>

#include "AdsFixture.h"

namespace {

using Engine::Sandbox::AdFormat;
using Engine::Sandbox::AdSource;
using KorvelSdk::AdmobManager;
using Ids = std::vector<std::string>;

class AdmobManagerTest : public ::testing::Test, public AdsFixture {
protected:
    // The ad units the network was asked for, of one format, since `from`.
    Ids Loaded(AdFormat format, size_t from = 0) {
        const std::string prefix = std::string("network.") + Engine::Sandbox::FormatName(format) + " ";
        Ids ids;
        const auto& loads = sandbox().loadLog();
        for (size_t i = from; i < loads.size(); ++i) {
            if (loads[i].starts_with(prefix)) ids.push_back(loads[i].substr(prefix.size()));
        }
        return ids;
    }
    void SetUpWith(bool testAds) {
        Build();
        Step();
        // Set before SetUp, which reads the flag to choose between the test lists and the
        // configuration's.
        admob->isTestAdmobAds = testAds;
        admob->SetUp();
    }
};

TEST_F(AdmobManagerTest, SetUpTakesTheTestListsOrTheConfigurationsWithoutEmptyIds) {
    Build();
    // Empty ids stand first, in the middle and last, so the filter is tried at each place. The
    // rewarded list holds nothing else and ends up empty.
    config().AdmobBID = {"", "b1"};
    config().AdmobInID = {"i1", "", "i2"};
    config().AdmobReID = {""};
    config().AdmobOpenID = {"", "o1", ""};
    config().AdmobNativeID = {"", "n1"};
    Step();
    admob->SetUp();
    EXPECT_EQ(admob->BannerAdsIds, (Ids{"b1"}));
    EXPECT_EQ(admob->IntrestitialAdsIds, (Ids{"i1", "i2"}));
    EXPECT_EQ(admob->RewardAdsIds, Ids{});
    EXPECT_EQ(admob->AppOpenAdsIds, (Ids{"o1"}));
    EXPECT_EQ(admob->AppNativeAdsIds, (Ids{"", "n1"}));  // the native list is not filtered
    EXPECT_EQ(config().AdmobInID, (Ids{"i1", "i2"}));    // nor copied first: the record's lists change too
    // App open, interstitial, rewarded, in this order; nothing for an empty list.
    EXPECT_EQ(sandbox().loadLog(), (Ids{"network.appopen o1", "network.interstitial i1"}));

    AdmobManager& other = *admob;
    other.isTestAdmobAds = true;
    // Both positions go back to 0, so the second SetUp reads the test lists from their first id.
    other.AppOpenIdIndex = other.IntrestitialIdIndex = 0;
    other.SetUp();
    EXPECT_EQ(other.BannerAdsIds, other.TestAAdmobBID);
    EXPECT_EQ(other.RewardAdsIds, other.TestAAdmobReID);
    EXPECT_EQ(other.AppNativeAdsIds, other.TestAAdmobNativeID);
    EXPECT_EQ(other.TestAAdmobInID, (Ids{"ca-app-pub-3940256099942544/1033173712"}));
}

// The position over three ids: the failed load of "first" moves it to 1, closing "second" moves it
// to 2, and closing "third" wraps it to 0, so "first" is asked for again.
TEST_F(AdmobManagerTest, InterstitialIdsMoveOnAfterFailuresAndShowsAndWrap) {
    Build();
    // Without the orchestrator, whose own requests would interleave, every load here is asked for.
    runtime.Destroy(ads->gameObject());
    config().AdmobInID = {"first", "second", "third"};
    config().display_Admob_appopen = 0;
    // Armed before SetUp, whose own request for "first" is the one that has to fail.
    sandbox().FailNextLoads(AdSource::Network, AdFormat::Interstitial, 1);
    Step();
    admob->SetUp();
    RunFor(0.5);
    EXPECT_EQ(admob->IntrestitialIdIndex, 1);
    EXPECT_EQ(admob->interstitial, nullptr);
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "interstitial ad failed to load an ad with error : "));

    // No retry of its own: the next request takes the next id.
    admob->LoadInterstitialAd();
    RunFor(0.5);
    // A fatal check, since the steps after it need an ad that can be shown.
    ASSERT_TRUE(admob->interstitial && admob->interstitial->CanShowAd());
    admob->LoadInterstitialAd();  // one is held: nothing is loaded
    admob->ShowInterstrial();
    Step(2);
    CloseAd();  // moves on
    admob->LoadInterstitialAd();
    RunFor(0.5);
    ASSERT_TRUE(admob->interstitial && admob->interstitial->CanShowAd());
    admob->ShowInterstrial();
    Step(2);
    CloseAd();
    admob->LoadInterstitialAd();
    RunFor(0.5);
    EXPECT_EQ(Loaded(AdFormat::Interstitial), (Ids{"first", "second", "third", "first"}));
    EXPECT_TRUE(log.Contains("Interstitial ad loaded with response : "));
}

TEST_F(AdmobManagerTest, ARewardedPositionPastTheEndIsResetAndLoadsNextTime) {
    Build();
    config().AdmobReID = {"r1", "r2"};
    Step();
    admob->SetUp();
    // Drops an ad that the request in SetUp may have brought, so a held one cannot be the reason
    // that nothing is loaded.
    admob->rewardedAd.reset();
    // Two ids give the positions 0 and 1, so 2 is past the end. The first request only puts it
    // back to 0; the second asks for "r1".
    admob->RewardIdIndex = 2;
    const size_t from = sandbox().loadLog().size();
    admob->RequestRewardAd();
    EXPECT_EQ(admob->RewardIdIndex, 0);
    EXPECT_EQ(Loaded(AdFormat::Rewarded, from), Ids{});
    admob->RequestRewardAd();
    EXPECT_EQ(Loaded(AdFormat::Rewarded, from), (Ids{"r1"}));

    // A failed load keeps the position.
    sandbox().FailNextLoads(AdSource::Network, AdFormat::Rewarded, 2);
    RunFor(0.5);
    // Moving on would give 1 here, so 0 shows that the position stayed.
    EXPECT_EQ(admob->RewardIdIndex, 0);
}

TEST_F(AdmobManagerTest, TheFirstAppOpenAdIsShownOnceWhenItLoads) {
    SetUpWith(true);
    // The test makes no call to show the ad: it comes up by itself once loaded.
    ASSERT_TRUE(RunUntil([&] { return sandbox().shownAd().has_value(); }));
    EXPECT_EQ(sandbox().shownAd()->format, AdFormat::AppOpen);
    EXPECT_FALSE(admob->isFirstOpenAdd);
    CloseAd();
    // A new one is loaded and held, not shown.
    ASSERT_TRUE(RunUntil([&] { return admob->IsAppOpenAdAvailable(); }));
    // A further second in which the held ad would come up if it were shown by itself like the
    // first.
    RunFor(1.0);
    EXPECT_FALSE(sandbox().shownAd().has_value());
    // One load for the ad shown at the start and one for its replacement after closing.
    EXPECT_EQ(Loaded(AdFormat::AppOpen).size(), 2u);
    admob->ShowAppOpenAd();
    Step(2);
    EXPECT_TRUE(sandbox().shownAd().has_value());

    // Switched off, or without ids, nothing is asked for.
    CloseAd();
    config().display_Admob_appopen = 0;
    const size_t from = sandbox().loadLog().size();
    admob->RequestAppOpenAds();
    EXPECT_EQ(Loaded(AdFormat::AppOpen, from), Ids{});
}

TEST_F(AdmobManagerTest, BannerAtItsPositionFromTheFirstId) {
    SetUpWith(true);
    admob->RequestBanner(int(Engine::Sandbox::AdPosition::Top));
    RunFor(0.5);
    auto banner = sandbox().banner(AdSource::Network);
    // Checked before the optional is read, because a failed ASSERT leaves the test.
    ASSERT_TRUE(banner.has_value());
    EXPECT_EQ(banner->position, int(Engine::Sandbox::AdPosition::Top));
    EXPECT_EQ(banner->adUnitId, admob->TestAAdmobBID.at(0));
    admob->HideBannerAd();
    // Hiding keeps the banner in the sandbox and only makes it invisible, while destroying it
    // further down leaves the optional empty.
    EXPECT_FALSE(sandbox().banner(AdSource::Network)->visible);
    admob->UnHideBannerAd();
    EXPECT_TRUE(sandbox().banner(AdSource::Network)->visible);
    admob->DestrotyBannerAd();
    EXPECT_FALSE(sandbox().banner(AdSource::Network).has_value());
    EXPECT_TRUE(log.Contains("Destroying banner view."));

    config().display_Admob_banner = 0;
    // The earlier banner is gone by now, so an empty result means that the switch stopped this
    // request.
    admob->RequestBanner(0);
    RunFor(0.5);
    EXPECT_FALSE(sandbox().banner(AdSource::Network).has_value());
}

TEST_F(AdmobManagerTest, TheProbeReloadsAdsFiveSecondsAfterTheConnectionReturns) {
    LoopbackHttpServer server;
    server.Route("/probe", 200, "<html></html>", "text/html");
    // Set before SetUpWith builds the app, so that the first probe already goes to the loopback
    // server.
    options.settings.probeUrl = server.Url("/probe");
    SetUpWith(true);
    admob->isTestAdmobAds = true;
    // The first probe runs 1 s after start; a successful one reloads 5 s after it came back.
    auto reloadsAfterConnecting = [&] {
        // A failed ASSERT inside a lambda leaves only the lambda, so the lines after the call
        // still run.
        ASSERT_TRUE(RunUntilReal([&] { return admob->isNetConnected; }));
        const double connected = runtime.time().time;
        // A held interstitial keeps LoadInterstitialAd from asking for another, so the held ads
        // are dropped before the reload is awaited.
        admob->interstitial.reset();
        admob->rewardedAd.reset();
        const size_t from = sandbox().loadLog().size();
        // The checks close in on the five seconds from both sides: nothing is asked for until
        // about two frames before the mark, and one load of each format is there about a frame
        // after it.
        RunFor(5.0 - 2 * kFrame);
        EXPECT_EQ(Loaded(AdFormat::Interstitial, from).size() + Loaded(AdFormat::Rewarded, from).size(), 0u);
        RunUntil([&] { return runtime.time().time >= connected + 5.0 + kFrame; }, 1.0);
        EXPECT_EQ(Loaded(AdFormat::Interstitial, from).size(), 1u);
        EXPECT_EQ(Loaded(AdFormat::Rewarded, from).size(), 1u);
    };
    reloadsAfterConnecting();
    EXPECT_GE(server.Hits("/probe"), 1);

    // The connection drops: the next probe fails ...
    admob->probeUrl = refusing.Url("/probe");
    ASSERT_TRUE(RunUntilReal([&] { return !admob->isNetConnected; }));
    // ... and returns.
    admob->probeUrl = server.Url("/probe");
    // The second run shows that the five seconds are counted afresh from this return and that the
    // reload is not a one-time event.
    reloadsAfterConnecting();
}

}  // namespace

namespace {

TEST_F(AdmobManagerTest, ANativeAdArrivesAsAnIconQuadAndAppStateChangesAreLogged) {
    SetUpWith(true);
    admob->RequestNativeAd();
    ASSERT_TRUE(RunUntil([&] { return admob->icon != nullptr; }));
    EXPECT_FALSE(admob->nativeAdLoaded);
    EXPECT_EQ(admob->icon->transform().position(), glm::vec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(admob->nativeAd->iconObject(), admob->icon);
    // Equality with the whole list means that each test id was asked for once, in the list's
    // order.
    EXPECT_EQ(Loaded(AdFormat::Native), admob->TestAAdmobNativeID);
    EXPECT_TRUE(log.Contains("Native ad loaded."));

    auto& notifier = runtime.GetService<Engine::Sandbox::AppStateNotifier>();
    notifier.Notify(Engine::Sandbox::AppState::Background);
    notifier.Notify(Engine::Sandbox::AppState::Foreground);
    EXPECT_TRUE(log.Contains("App State changed to : Background"));
    EXPECT_TRUE(log.Contains("App State changed to : Foreground"));
    runtime.Destroy(admob->gameObject());
    // Gives the destroyed object a step to go away before the notifier fires again.
    Step();
    // The log already holds such messages from the two changes above, so it is emptied before
    // looking for a new one.
    log.Clear();
    notifier.Notify(Engine::Sandbox::AppState::Background);  // unsubscribed with the adapter
    EXPECT_FALSE(log.Contains("App State changed to"));
}

}  // namespace
