/*
 * Drives the ad flows against a sandbox of two ad sources and checks the contract of each request:
 * its callback runs once with the right result, or never if the request was dropped because
 * another flow was running. The fixture builds the runtime and the ads object, and the tests steer
 * it through the fill rate, the display settings and a replaceable random draw. Time moves only
 * when a test steps or runs the clock, so results can be tied to exact moments. Most checks read
 * the callback log, the showing flags, the loader and the sandbox's shown ad together.
 */
#include "promo/ads/KorvelAd.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "AdsFixture.h"

namespace {

using Engine::Sandbox::AdFormat;
using Engine::Sandbox::AdSource;
using KorvelSdk::KorvelAd;

class KorvelAdTest : public ::testing::Test, public AdsFixture {};

// The two loader values start the same flow and differ only in the number of tries passed to it.
enum class Flow { Timer, Force, WithLoader0, WithLoader1, Reward };

// Lets the case table name a flow as data. The callback is moved into exactly one of the calls.
void Start(KorvelAd& ads, Flow flow, KorvelAd::Callback callback) {
    switch (flow) {
        case Flow::Timer:
            return ads.ShowInterstitialTimer(std::move(callback));
        case Flow::Force:
            return ads.ShowForceInterstitial(std::move(callback));
        case Flow::WithLoader0:
            return ads.ShowForceInterstitialWithLoader(std::move(callback), 0);
        case Flow::WithLoader1:
            return ads.ShowForceInterstitialWithLoader(std::move(callback), 1);
        case Flow::Reward:
            return ads.ShowRewardVideo(std::move(callback));
    }
}

// The cases that end inside the call: test mode (true, nothing shown) and no source at all with
// the house interstitial off, or on with nothing to show (false).
TEST_F(KorvelAdTest, FlowsThatCannotWaitEndInsideTheCallExactlyOnce) {
    struct Case {
        const char* name;
        Flow flow;
        bool testMode;
        int houseInterstitial;
        bool expected;
    };
    const Case cases[] = {
        {"timer, test mode", Flow::Timer, true, 1, true},
        {"force, test mode", Flow::Force, true, 1, true},
        {"retrying, test mode", Flow::WithLoader1, true, 1, true},
        {"reward, test mode", Flow::Reward, true, 1, true},
        {"timer, nothing", Flow::Timer, false, 0, false},
        {"force, nothing", Flow::Force, false, 0, false},
        {"retrying with 0 tries, nothing", Flow::WithLoader0, false, 1, false},
        {"reward, nothing", Flow::Reward, false, 1, false},
        {"timer, empty house interstitial", Flow::Timer, false, 1, false},
        {"force, empty house interstitial", Flow::Force, false, 1, false},
        {"retrying with 1 try, empty house interstitial", Flow::WithLoader1, false, 1, false},
    };
    // Set before the build, so that no load can fill and leave an ad ready for a later case.
    sandbox().behaviour().fillRate = 0.0;
    Build();
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads->testMode = c.testMode;
        config().display_kvinterstitial = c.houseInterstitial;
        callbacks.calls.clear();
        // The log is searched by text, so a line left over from the previous case would count for
        // this one.
        log.Clear();
        const double now = runtime.time().time;
        Start(*ads, c.flow, callbacks.Make());
        ASSERT_TRUE(callbacks.OnceWith(c.expected));
        // The clock does not move during the call, so an equal time shows that the callback ran
        // inside it and not in a later frame.
        EXPECT_EQ(callbacks.calls[0].time, now);
        EXPECT_FALSE(ads->isIntrestitiallShowing);
        EXPECT_FALSE(ads->isRewardShowing);
        EXPECT_FALSE(loaderVisible());
        // Only the retrying flow's single try falls back to the house interstitial.
        EXPECT_EQ(log.Contains("KvIntrestitial is ready to show"),
                  !c.testMode && c.houseInterstitial == 1 && c.flow != Flow::WithLoader0 && c.flow != Flow::Reward);
        // Gives a late second callback a full second to show up.
        RunFor(1.0);
        EXPECT_EQ(callbacks.calls.size(), 1u);
        EXPECT_FALSE(sandbox().shownAd().has_value());
    }
}

// Only the first request may produce a callback. The others get a log of their own, so a wrongly
// delivered result can be told apart from the right one.
TEST_F(KorvelAdTest, RequestsWhileAFlowRunsAreDroppedAndTheFlowEndsOnce) {
    BuildAndSetUp();
    ASSERT_TRUE(BothInterstitialsReady());
    ads->ShowForceInterstitial(callbacks.Make());
    Step(2);
    ASSERT_TRUE(ShownSource().has_value());
    EXPECT_TRUE(ads->isIntrestitiallShowing);

    CallbackLog dropped{&runtime, {}};
    // An arbitrary non-zero value, so that the 0 below shows that even a dropped request writes
    // the number of tries.
    ads->tryCount = 7;
    ads->ShowInterstitialTimer(dropped.Make());
    EXPECT_EQ(ads->tryCount, 0);
    ads->ShowForceInterstitial(dropped.Make());
    ads->ShowForceInterstitialWithLoader(dropped.Make(), 3);
    EXPECT_EQ(ads->tryCount, 3);
    // A dropped request must also cope with having no callback.
    ads->ShowForceInterstitialWithLoader(nullptr, 2);
    EXPECT_TRUE(log.Contains("isIntrestitiallShowing => True"));
    RunFor(1.0);
    EXPECT_TRUE(callbacks.calls.empty());

    CloseAd();
    EXPECT_TRUE(callbacks.OnceWith(true));
    EXPECT_FALSE(ads->isIntrestitiallShowing);
    EXPECT_FALSE(loaderVisible());
    // The dropped requests have changed the number of tries, so time is given to show that no
    // retry or late callback follows from them.
    RunFor(3.0);
    EXPECT_TRUE(dropped.calls.empty());
    EXPECT_EQ(callbacks.calls.size(), 1u);

    // Without a callback a flow still ends and frees the slot.
    ASSERT_TRUE(BothInterstitialsReady());
    ads->ShowForceInterstitial();
    Step(2);
    CloseAd();
    EXPECT_FALSE(ads->isIntrestitiallShowing);
}

TEST_F(KorvelAdTest, TheGapHoldsBackNetworkAdsForReloadTimeSecondsExceptWhenForced) {
    Build();
    EXPECT_EQ(KorvelAd::lastInterstitial(runtime), 0.0);
    Step();
    SetUpAds();
    // Set-up moves the last showing far into the past. At 0.0 a request in the first 40 seconds
    // would still fall within the gap.
    EXPECT_EQ(KorvelAd::lastInterstitial(runtime), -1000.0);
    ASSERT_EQ(ads->ReloadTime, 40);
    ASSERT_TRUE(BothInterstitialsReady());

    // The first request after set-up is past the gap.
    ads->ShowInterstitialTimer(callbacks.Make());
    Step(2);
    ASSERT_TRUE(ShownSource().has_value());
    const double shownAt = KorvelAd::lastInterstitial(runtime);
    CloseAd();
    ASSERT_TRUE(callbacks.OnceWith(true));
    ASSERT_TRUE(BothInterstitialsReady());

    // Forced, a ready ad shows at once, one second after the last one.
    RunFor(1.0 - (runtime.time().time - shownAt));
    callbacks.calls.clear();
    ads->ShowForceInterstitial(callbacks.Make());
    Step(2);
    ASSERT_TRUE(ShownSource().has_value());
    const double forcedAt = KorvelAd::lastInterstitial(runtime);
    // The ad appears during the steps after the request, so the distance may be off by up to two
    // frames.
    EXPECT_NEAR(forcedAt - shownAt, 1.0, 2 * kFrame);
    CloseAd();
    ASSERT_TRUE(BothInterstitialsReady());

    // 39 s after it the timed request gets the house interstitial (empty here, so false) ...
    RunFor(39.0 - (runtime.time().time - forcedAt));
    callbacks.calls.clear();
    ads->ShowInterstitialTimer(callbacks.Make());
    EXPECT_TRUE(callbacks.OnceWith(false));
    EXPECT_TRUE(log.Contains("KvIntrestitial is ready to show"));
    Step(2);
    EXPECT_FALSE(ShownSource().has_value());
    // The failed house interstitial must not move the time of the last showing; otherwise the gap
    // would start again and the request at 40 s would be held back too.
    EXPECT_EQ(KorvelAd::lastInterstitial(runtime), forcedAt);

    // ... and at 40 s a network ad.
    RunFor(40.0 - (runtime.time().time - forcedAt));
    callbacks.calls.clear();
    ads->ShowInterstitialTimer(callbacks.Make());
    Step(2);
    EXPECT_TRUE(ShownSource().has_value());
    CloseAd();
    EXPECT_TRUE(callbacks.OnceWith(true));
}

TEST_F(KorvelAdTest, ADrawEqualToTheProbabilitySelectsTheAdNetwork) {
    struct Case {
        double draw;
        AdSource expected;
    };
    // A draw up to and including the probability selects the network. 0.25 is exact in float and
    // double, so the first case is a true tie. 0.25000001 would round to 0.25 as a float, so the
    // second case also requires the comparison to be made in double.
    const Case cases[] = {{0.25, AdSource::Network},
                          {0.25000001, AdSource::Mediation},
                          {0.0, AdSource::Network},
                          {1.0, AdSource::Mediation}};
    double draw = 0.0;
    // Captures the variable by reference, so each case changes the outcome by assigning draw,
    // without replacing the function.
    options.random = [&] { return draw; };
    BuildAndSetUp();
    config().display_Admob_intrestitial_Probablity = 0.25f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        draw = c.draw;
        KorvelAd::lastInterstitial(runtime) = -1000.0;  // past the gap, which the choice respects
        ASSERT_TRUE(BothInterstitialsReady());
        callbacks.calls.clear();
        ads->ShowForceInterstitial(callbacks.Make());
        Step(2);
        EXPECT_EQ(ShownSource(), c.expected);
        CloseAd();
        EXPECT_TRUE(callbacks.OnceWith(true));
    }
}

TEST_F(KorvelAdTest, TheRetryingFlowTriesOncePerSecondThenFallsBack) {
    struct Case {
        int tries;
        double endsAfter;
        bool house;
    };
    // The first try happens inside the call and the others follow one second apart. Three tries
    // fall at 0, 1 and 2 s, so the flow ends after 2 s; one try ends at once, and zero tries end
    // at once without the house interstitial.
    const Case cases[] = {{0, 0.0, false}, {1, 0.0, true}, {3, 2.0, true}};
    sandbox().behaviour().fillRate = 0.0;
    BuildAndSetUp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tries);
        callbacks.calls.clear();
        log.Clear();
        const double start = runtime.time().time;
        ads->ShowForceInterstitialWithLoader(callbacks.Make(), c.tries);
        // A flow with no waiting time is already over when the call returns, so there is no
        // running state to look at.
        if (c.endsAfter > 0) {
            EXPECT_TRUE(ads->isIntrestitiallShowing);
            EXPECT_TRUE(loaderVisible());
            RunUntil([&] { return !callbacks.calls.empty(); }, c.endsAfter + 1.0);
        }
        ASSERT_TRUE(callbacks.OnceWith(false));
        EXPECT_NEAR(callbacks.calls[0].time - start, c.endsAfter, 1.5 * kFrame);
        EXPECT_EQ(log.Contains("KvIntrestitial is ready to show"), c.house);
        EXPECT_FALSE(loaderVisible());
    }

    // A request while it waits between tries is dropped; like every dropped request it resets the
    // tries left (here to 0), so the flow ends at its next try.
    callbacks.calls.clear();
    double start = runtime.time().time;
    ads->ShowForceInterstitialWithLoader(callbacks.Make(), 3);
    RunFor(0.5);
    CallbackLog dropped{&runtime, {}};
    // Arrives at 0.5 s, between the first try and the second. With the tries left at 0, the try at
    // 1 s is the last, where three tries would have run until 2 s.
    ads->ShowForceInterstitial(dropped.Make());
    RunFor(2.0);
    EXPECT_TRUE(dropped.calls.empty());
    ASSERT_TRUE(callbacks.OnceWith(false));
    EXPECT_NEAR(callbacks.calls[0].time - start, 1.0, 1.5 * kFrame);

    // An ad that is ready by the third try is shown then, not earlier.
    RunFor(1.0);
    config().display_IS_interstitial_ads = 0;
    sandbox().behaviour().fillRate = 1.0;
    // A load begun at the first try is ready at 1.5 s, after the try at 1 s and before the one at
    // 2 s. The ad must therefore appear at 2 s and not as soon as it has loaded.
    sandbox().behaviour().latencySeconds = 1.5;
    callbacks.calls.clear();
    start = runtime.time().time;
    ads->ShowForceInterstitialWithLoader(callbacks.Make(), 3);
    ASSERT_TRUE(RunUntil([&] { return ShownSource().has_value(); }, 3.0));
    // The time of the last showing is used as the moment the ad came up.
    EXPECT_NEAR(KorvelAd::lastInterstitial(runtime) - start, 2.0, 1.5 * kFrame);
    CloseAd();
    EXPECT_TRUE(callbacks.OnceWith(true));
}

TEST_F(KorvelAdTest, NetworkInterstitialsThatFailToShowEndTheFlowWithFalse) {
    for (AdSource source : {AdSource::Network, AdSource::Mediation}) {
        SCOPED_TRACE(Engine::Sandbox::SourceName(source));
        // Captures source by value, because the function is stored beyond this pass of the loop. A
        // draw of 0.0 selects the network and 1.0 mediation.
        options.random = [source] { return source == AdSource::Network ? 0.0 : 1.0; };
        // Builds only in the first pass. In the second the ads object exists already, so the new
        // draw is assigned to it directly on the next line.
        if (!ads) BuildAndSetUp();
        ads->random = options.random;
        // Puts the last showing past the gap, so the time since the first pass cannot affect the
        // second.
        KorvelAd::lastInterstitial(runtime) = -1000.0;
        ASSERT_TRUE(BothInterstitialsReady());
        // Set once both ads are ready, so the failure strikes the show and not the load.
        sandbox().FailNextShows(source, AdFormat::Interstitial, 1);
        callbacks.calls.clear();
        ads->ShowForceInterstitial(callbacks.Make());
        ASSERT_TRUE(RunUntil([&] { return !callbacks.calls.empty(); }, 1.0));
        EXPECT_TRUE(callbacks.OnceWith(false));
        EXPECT_FALSE(ads->isIntrestitiallShowing);
        EXPECT_FALSE(loaderVisible());
        EXPECT_FALSE(sandbox().shownAd().has_value());
    }
}

TEST_F(KorvelAdTest, RewardedFlowResults) {
    BuildAndSetUp();
    // A shown video is replaced only on request; a failed one has moved the position past the
    // single test ad unit, so the first request only wraps it.
    auto bothRewardedReady = [&] {
        for (int i = 0; i < 2; ++i) admob->RequestRewardAd();
        mediation().LoadRewardedVideo();
        return RunUntil([&] { return ads->IsISRewardAdAvailable() && ads->IsAdmobRewardAdAvailable(); });
    };
    struct Case {
        const char* name;
        AdSource source;
        bool watchToTheEnd;  // otherwise closed before the reward
        bool failShow;
        bool expected;
    };
    // The result is true once the video has opened, whether or not it was watched to the end. Only
    // a failed show gives false.
    const Case cases[] = {
        {"network, watched", AdSource::Network, true, false, true},
        {"network, closed early", AdSource::Network, false, false, true},
        {"network, show failed", AdSource::Network, false, true, false},
        {"mediation, watched", AdSource::Mediation, true, false, true},
        {"mediation, closed after opening", AdSource::Mediation, false, false, true},
        {"mediation, show failed", AdSource::Mediation, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads->random = [&c] { return c.source == AdSource::Network ? 0.0 : 1.0; };
        ASSERT_TRUE(bothRewardedReady());
        if (c.failShow) sandbox().FailNextShows(c.source, AdFormat::Rewarded, 1);
        callbacks.calls.clear();
        ads->ShowRewardVideo(callbacks.Make());
        Step(2);
        if (!c.failShow) {
            ASSERT_EQ(ShownSource(), c.source);
            // The sandbox offers closing only after some time, so waiting for the offer stands for
            // watching to the end. The early cases close without waiting.
            if (c.watchToTheEnd) {
                ASSERT_TRUE(RunUntil([&] { return sandbox().closeOffered(); }));
            }
            // While the video is open the result is held back; it arrives with the close.
            EXPECT_TRUE(callbacks.calls.empty());
            CloseAd();
        }
        EXPECT_TRUE(callbacks.OnceWith(c.expected));
        EXPECT_FALSE(ads->isRewardShowing);
        RunFor(0.5);
        EXPECT_EQ(callbacks.calls.size(), 1u);
    }
}

TEST_F(KorvelAdTest, ARewardedRequestWithNoSourceEndsAtOnceAndAsksBothForAVideo) {
    sandbox().behaviour().fillRate = 0.0;
    BuildAndSetUp();
    // Lets the loads started by set-up finish without a fill, so that neither source has a video.
    RunFor(1.0);
    ASSERT_FALSE(ads->IsISRewardAdAvailable());
    ASSERT_FALSE(ads->IsAdmobRewardAdAvailable());
    // Remembers how long the load log is, so that only entries added by the request below are
    // examined and the loads from set-up do not count.
    const size_t before = sandbox().loadLog().size();
    ads->ShowRewardVideo(callbacks.Make());
    EXPECT_TRUE(callbacks.OnceWith(false));
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "Problem in showing video"));
    std::vector<std::string> asked(sandbox().loadLog().begin() + long(before), sandbox().loadLog().end());
    // Both sources have to be asked, so that a later request can be served by either one.
    for (const char* source : {"network.rewarded", "mediation.rewarded"}) {
        EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [&](const std::string& l) {
            return l.starts_with(source);
        })) << source;
    }
}

TEST_F(KorvelAdTest, ExampleOperationsLogTheirResults) {
    BuildAndSetUp();
    // In test mode the flows succeed inside the call, so the success messages can be checked
    // without showing an ad.
    ads->testMode = true;
    ads->ExampleShowIntrestitialWithCallback();
    ads->ExampleShowIntrestitialWithLoaderCallback();
    ads->ExampleShowReward();
    EXPECT_TRUE(log.Contains("Intrestitial  completed  Do other thing"));
    EXPECT_TRUE(log.Contains("Reward Given"));
    ads->testMode = false;
    // Turns off the house, network and mediation interstitials together, so that the example has
    // to log its failure message.
    config().display_kvinterstitial = 0;
    config().display_Admob_intrestitial = 0;
    config().display_IS_interstitial_ads = 0;
    ads->ExampleShowIntrestitialWithCallback();
    EXPECT_TRUE(log.Contains("Intrestitial  has issue"));
}

TEST_F(KorvelAdTest, SetupShowsTheConfiguredBannerWithItsBackdrop) {
    struct Case {
        int mediationBanner;
        int networkBanner;
        std::optional<AdSource> expected;
    };
    // With both settings on, the mediation banner wins. The network's is used only when mediation
    // is off, and with both off there is no banner.
    const Case cases[] = {{1, 1, AdSource::Mediation}, {0, 1, AdSource::Network}, {0, 0, std::nullopt}};
    BuildAndSetUp();
    for (const Case& c : cases) {
        // Set-up or the previous case may have left a banner up, so it is taken down before the
        // settings change.
        ads->HideBannerAd();
        Step();
        config().display_IS_banner_ads = c.mediationBanner;
        config().display_Admob_banner = c.networkBanner;
        ads->ShowBannerAd();
        RunFor(0.5);
        for (AdSource source : {AdSource::Network, AdSource::Mediation}) {
            // An empty expected value equals neither source, so the last case requires both
            // banners to be absent. In the other cases the second source must stay without one.
            EXPECT_EQ(sandbox().banner(source).has_value(), c.expected == source)
                << Engine::Sandbox::SourceName(source);
        }
        // The backdrop has to follow the banner, so that no empty strip is left when none is
        // shown.
        EXPECT_EQ(ads->bannerImage->activeSelf(), c.expected.has_value());
    }
    ads->HideBannerAd();
    Step();
    EXPECT_FALSE(ads->bannerImage->activeSelf());
    EXPECT_TRUE(log.Contains("Hide Banner Ad"));
}

}  // namespace

namespace {

// The mediation SDK's load failures retry the load; they leave a running flow and its callback
// alone, so the flow still ends exactly once through its own ad.
TEST_F(KorvelAdTest, AMediationLoadFailureDoesNotEndOrFreeARunningFlow) {
    // A draw of 0.0 selects the network, so the running flow's ad comes from the other source than
    // the load failure below.
    options.random = [] { return 0.0; };
    BuildAndSetUp();
    ASSERT_TRUE(BothInterstitialsReady());
    ads->ShowForceInterstitial(callbacks.Make());
    Step(2);
    ASSERT_EQ(ShownSource(), AdSource::Network);
    // Calls the handler directly while the network's ad is on screen. It must clear the mediation
    // loading flag and leave the showing flag set.
    ads->InterstitialAdLoadFailedEvent({510, "Load failed - no fill"});
    EXPECT_TRUE(ads->isIntrestitiallShowing);
    EXPECT_FALSE(ads->isLoadingISIntrestital);
    CallbackLog later{&runtime, {}};
    ads->ShowInterstitialTimer(later.Make());  // still dropped
    CloseAd();
    EXPECT_TRUE(callbacks.OnceWith(true));
    EXPECT_TRUE(later.calls.empty());
}

// A rewarded flow started without a callback ends too, so later requests are not dropped.
TEST_F(KorvelAdTest, ARewardedFlowWithoutACallbackStillEnds) {
    options.random = [] { return 0.0; };
    BuildAndSetUp();
    ASSERT_TRUE(RunUntil([&] { return ads->IsAdmobRewardAdAvailable(); }));
    ads->ShowRewardVideo();
    Step(2);
    // Without a callback to watch, the shown source is the proof that the flow has started.
    ASSERT_EQ(ShownSource(), AdSource::Network);
    CloseAd();
    EXPECT_FALSE(ads->isRewardShowing);
    // A dropped request would never call back. Test mode answers at once, so the callback below
    // proves that the earlier flow has freed its slot.
    ads->testMode = true;
    ads->ShowRewardVideo(callbacks.Make());
    EXPECT_TRUE(callbacks.OnceWith(true));
}

}  // namespace
