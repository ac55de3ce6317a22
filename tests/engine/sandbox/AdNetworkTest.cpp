/*
 * Drives the AdNetwork service through its loads, shows, banners and native ads. Calls return at
 * once and their results arrive in a later frame through callbacks and events, so a test makes a
 * call, advances frames and then compares what was collected. The sandbox plays the other side: it
 * sets latency and failures, knows which ad is up, and clicks or closes it. Events are gathered as
 * strings in the order they came, and TakeEvents hands them over for comparison.
 */
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "SandboxHarness.h"
#include "engine/gfx/Texture.h"
#include "engine/sandbox/AdNetwork.h"
#include "engine/sandbox/NativeAdClickTarget.h"
#include "engine/ui/RectTransform.h"

namespace Engine::Sandbox {
namespace {

constexpr const char* kUnit = "ca-app-pub-3940256099942544/1033173712";

struct AdNetworkTest : SandboxHarness {
    AdNetwork& network = runtime.GetService<AdNetwork>();

    // The flag is needed because ad and error are both empty until the callback has run.
    struct Loaded {
        bool done = false;
        std::shared_ptr<FullScreenAd> ad;
        std::optional<AdError> error;
    };

    // The callback keeps a reference to result, so the Loaded must stay in scope until the load
    // has finished.
    AdNetwork::FullScreenLoaded Into(Loaded& result) {
        return [&result](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
            result = {true, std::move(ad), std::move(error)};
        };
    }

    // A loaded ad whose events are written to `events`.
    std::shared_ptr<FullScreenAd> LoadedAd(AdFormat format = AdFormat::Interstitial, const std::string& unit = kUnit) {
        Loaded result;
        if (format == AdFormat::Rewarded) {
            network.LoadRewarded(unit, {}, Into(result));
        } else if (format == AdFormat::AppOpen) {
            network.LoadAppOpen(unit, {}, Into(result));
        } else {
            network.LoadInterstitial(unit, {}, Into(result));
        }
        EXPECT_GE(FramesUntil([&] { return result.done; }), 0);
        EXPECT_TRUE(result.ad);
        // The expectation above reports a missing ad but goes on, so Watch must not be reached
        // with null. An ASSERT can't be used here, as it needs a function that returns void.
        if (!result.ad) return nullptr;
        Watch(*result.ad);
        return result.ad;
    }

    // Each event becomes one string with its payload, so a single vector comparison checks which
    // events came, in what order and with what values.
    void Watch(FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened.AddListener([this] { events.push_back("opened"); });
        ad.OnAdImpressionRecorded.AddListener([this] { events.push_back("impression"); });
        ad.OnAdPaid.AddListener([this](AdValue value) {
            events.push_back("paid " + std::to_string(value.valueMicros) + " " + value.currencyCode);
        });
        ad.OnAdClicked.AddListener([this] { events.push_back("clicked"); });
        ad.OnAdFullScreenContentClosed.AddListener([this] { events.push_back("closed"); });
        ad.OnAdFullScreenContentFailed.AddListener(
            [this](AdError error) { events.push_back("failed " + std::to_string(error.code)); });
    }
};

TEST_F(AdNetworkTest, LoadsCompleteAfterTheLatencyAndNotBefore) {
    sandbox.behaviour().latencySeconds = 0.5;
    using Load = void (AdNetwork::*)(const std::string&, const AdRequest&, AdNetwork::FullScreenLoaded);
    // The three loaders have the same signature, so a member pointer lets one loop body test them
    // all.
    const struct {
        Load load;
        AdFormat format;
        const char* logged;
    } cases[] = {
        {&AdNetwork::LoadInterstitial, AdFormat::Interstitial, "network.interstitial unit-a"},
        {&AdNetwork::LoadRewarded, AdFormat::Rewarded, "network.rewarded unit-a"},
        {&AdNetwork::LoadAppOpen, AdFormat::AppOpen, "network.appopen unit-a"},
    };
    for (const auto& c : cases) {
        Loaded result;
        (network.*c.load)("unit-a", {}, Into(result));
        EXPECT_FALSE(result.done) << "not inside the call";
        // At 60 frames a second, half a second is 30 frames: after 29 the load must still be open,
        // and the next frame completes it.
        Frame(29);
        EXPECT_FALSE(result.done) << "not before the latency";
        Frame();
        ASSERT_TRUE(result.done) << c.logged;
        ASSERT_TRUE(result.ad);
        EXPECT_FALSE(result.error);
        EXPECT_EQ(result.ad->format(), c.format);
        EXPECT_EQ(result.ad->adUnitId(), "unit-a");
        EXPECT_TRUE(result.ad->CanShowAd());
        EXPECT_FALSE(result.ad->GetResponseInfo().empty());
        EXPECT_EQ(sandbox.loadLog().back(), c.logged);
    }
}

TEST_F(AdNetworkTest, FailedLoadsGiveTheErrorAndNoAd) {
    // Without fill a load fails with 3 each time. Two forced failures give 0 twice, and the third
    // load succeeds. An empty unit fails with 1 although the fill rate is full.
    const struct {
        const char* unit;
        double fillRate;
        int forced;
        // An empty entry stands for a load that succeeds.
        std::vector<std::optional<int>> codes;  // of successive loads
    } cases[] = {
        {kUnit, 0.0, 0, {3, 3}},
        {kUnit, 1.0, 2, {0, 0, std::nullopt}},
        {"", 1.0, 0, {1}},
    };
    for (const auto& c : cases) {
        sandbox.behaviour().fillRate = c.fillRate;
        sandbox.FailNextLoads(AdSource::Network, AdFormat::Interstitial, c.forced);
        for (const auto& code : c.codes) {
            Loaded result;
            network.LoadInterstitial(c.unit, {}, Into(result));
            // At least one frame must pass: a failure isn't reported inside the call either.
            ASSERT_GE(FramesUntil([&] { return result.done; }), 1);
            EXPECT_EQ(result.ad != nullptr, !code);
            EXPECT_EQ(result.error.has_value(), code.has_value());
            // The expectations above don't stop the test, so both optionals are checked before
            // they are read.
            if (code && result.error) {
                EXPECT_EQ(result.error->code, *code);
            }
        }
    }
}

TEST_F(AdNetworkTest, InitializeCompletesInALaterFrameAndLoadsWorkBefore) {
    Loaded early;
    // Asked for before Initialize on purpose: the load must neither be refused nor get lost when
    // initialisation completes.
    network.LoadInterstitial(kUnit, {}, Into(early));
    bool initialised = false;
    network.Initialize([&] { initialised = true; });
    EXPECT_FALSE(initialised);
    EXPECT_FALSE(network.initialized());
    Frame();
    EXPECT_TRUE(initialised);
    EXPECT_TRUE(network.initialized());
    EXPECT_GE(FramesUntil([&] { return early.done; }), 0);
    EXPECT_TRUE(early.ad);
}

TEST_F(AdNetworkTest, InterstitialShowsOnceWithItsEventsInOrder) {
    auto ad = LoadedAd();
    ad->Show();
    EXPECT_TRUE(events.empty()) << "nothing inside the call";
    // Show uses up the ad at once, although its events wait for the next frame.
    EXPECT_FALSE(ad->CanShowAd());
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"opened", "impression", "paid 15000 USD"}));
    ASSERT_TRUE(sandbox.shownAd());
    EXPECT_EQ(sandbox.shownAd()->adUnitId, kUnit);
    EXPECT_TRUE(sandbox.closeOffered());

    EXPECT_TRUE(sandbox.ClickAd());
    // Click and close act on the sandbox immediately, so no ad is up in the next line. Their
    // events are delivered together in the following frame, in the order they happened.
    EXPECT_TRUE(sandbox.Close());
    EXPECT_FALSE(sandbox.shownAd());
    EXPECT_TRUE(events.empty());
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"clicked", "closed"}));
    EXPECT_FALSE(sandbox.Close()) << "nothing left to close";

    ad->Show();
    Frame();
    // An ad that was already shown fails with 1 and doesn't go up again.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"failed 1"}));
    EXPECT_FALSE(sandbox.shownAd());
}

TEST_F(AdNetworkTest, ShowFailuresRaiseTheFailedEventAndUseTheAd) {
    enum class Setup { Forced, Destroyed, ListedInSettings, AnotherAdUp };
    const struct {
        Setup setup;
        int code;
    } cases[] = {{Setup::Forced, 0}, {Setup::ListedInSettings, 0}, {Setup::Destroyed, 2}, {Setup::AnotherAdUp, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.setup));
        // Loaded before the case is set up, so that the failure hits the show and not the load.
        auto ad = LoadedAd(AdFormat::AppOpen);
        std::shared_ptr<FullScreenAd> other;
        switch (c.setup) {
            case Setup::Forced:
                sandbox.FailNextShows(AdSource::Network, AdFormat::AppOpen, 1);
                break;
            case Setup::ListedInSettings:
                // Unlike the forced failure, which is counted, this entry stays in force until it
                // is cleared at the end of the loop.
                sandbox.behaviour().failShows = {"network.appopen"};
                break;
            case Setup::Destroyed:
                ad->Destroy();
                break;
            case Setup::AnotherAdUp:
                // Kept in a variable outside the switch so that the app still holds it. The extra
                // frame puts it on screen before the tested ad asks for its turn.
                other = LoadedAd(AdFormat::Interstitial);
                other->Show();
                Frame();
                break;
        }
        // Drops the events of the other ad going up, so that the failure stands alone in the
        // comparison.
        TakeEvents();
        ad->Show();
        EXPECT_FALSE(ad->CanShowAd());
        Frame();
        EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"failed " + std::to_string(c.code)}));
        // A failed show puts nothing up. In the last case the ad that was there first must stay.
        EXPECT_EQ(sandbox.shownAd().has_value(), c.setup == Setup::AnotherAdUp);
        // Resets what a case leaves behind: an ad still up would make the next show fail with 3,
        // and a listed failure would make it fail with 0.
        sandbox.Close();
        sandbox.behaviour().failShows.clear();
        Frame();
        TakeEvents();
    }
}

TEST_F(AdNetworkTest, RewardedCountsDownThenRewardsThenOffersTheClose) {
    sandbox.behaviour().rewardSeconds = 1.0;
    auto ad = LoadedAd(AdFormat::Rewarded);
    std::optional<Reward> reward;
    // Writes into the same list as the ad's events, which lets the test check that the reward
    // comes before the close.
    ad->Show([&](Reward earned) {
        reward = earned;
        events.push_back("reward");
    });
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"opened", "impression", "paid 24000 USD"}));
    EXPECT_FALSE(sandbox.closeOffered());

    int frames = FramesUntil([&] { return sandbox.closeOffered(); });
    EXPECT_EQ(frames, 60) << "one second of frames after it went up";
    EXPECT_FALSE(reward) << "the reward comes in the frame after";
    // The grant is recorded when the countdown ends, one frame before the app's callback runs.
    EXPECT_TRUE(sandbox.shownAd()->rewardGranted);
    Frame();
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->type, "coins");
    EXPECT_DOUBLE_EQ(reward->amount, 1.0);

    sandbox.Close();
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"reward", "closed"}));
}

TEST_F(AdNetworkTest, RewardedClosedBeforeTheCountdownEndsEarnsNothing) {
    auto ad = LoadedAd(AdFormat::Rewarded);
    bool rewarded = false;
    ad->Show([&](Reward) { rewarded = true; });
    Run(2.0);
    ASSERT_TRUE(sandbox.shownAd());
    // Two of the default five seconds have passed. The tolerance of two frames allows for the
    // frame in which the ad goes up.
    EXPECT_NEAR(sandbox.shownAd()->rewardRemaining, 3.0, 2 * kFrame);
    EXPECT_FALSE(sandbox.closeOffered());
    // Closing works although it isn't offered yet, and that is how the reward is lost.
    EXPECT_TRUE(sandbox.Close());
    // Runs well past the three seconds that were left, so a countdown that kept going after the
    // close would show up.
    Run(6.0);
    EXPECT_FALSE(rewarded);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"opened", "impression", "paid 24000 USD", "closed"}));
}

TEST_F(AdNetworkTest, AdsDroppedByTheAppRaiseNothing) {
    auto ad = LoadedAd();
    ad->Show();
    // Released in the frame of the Show call, before the ad went up. Once it is up, letting go has
    // another result, as the next test shows.
    ad.reset();
    Frame();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(sandbox.shownAd()) << "nobody is left to show it to";
}

TEST_F(AdNetworkTest, AnAdOnScreenStillReportsItsCloseAfterTheAppLetGoOfIt) {
    auto ad = LoadedAd();
    ad->Show();
    Frame();
    ASSERT_TRUE(sandbox.shownAd());
    TakeEvents();
    // The ad is already on screen, so it has to outlive the app's pointer until its close has been
    // reported.
    ad.reset();  // the app has loaded the next one meanwhile
    EXPECT_TRUE(sandbox.Close());
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"closed"}));
}

// ---------------------------------------------------------------------------------------------

TEST_F(AdNetworkTest, BannerStripsSitAtTheirPosition) {
    // The canvas is laid out at the reference size, so canvas units are screen pixels here.
    const struct {
        AdPosition position;
        Rect expected;
    } cases[] = {
        {AdPosition::Top, {480, 670, 320, 50}},    {AdPosition::Bottom, {480, 0, 320, 50}},
        {AdPosition::TopLeft, {0, 670, 320, 50}},  {AdPosition::TopRight, {960, 670, 320, 50}},
        {AdPosition::BottomLeft, {0, 0, 320, 50}}, {AdPosition::BottomRight, {960, 0, 320, 50}},
        {AdPosition::Center, {480, 335, 320, 50}},
    };
    // The expected places follow from a 1280 x 720 screen with its origin at the bottom left. A
    // 320 x 50 strip on the right starts at 1280 - 320 = 960, at the top at 720 - 50 = 670, and in
    // the centre at 480 and 335.
    for (const auto& c : cases) {
        auto banner = network.CreateBanner(kUnit, AdSize::Banner(), c.position);
        int loaded = 0;
        banner->OnBannerAdLoaded.AddListener([&] { ++loaded; });
        banner->LoadAd({});
        // Also shows that the strip of the round before is gone: its view was released at the end
        // of the loop body.
        EXPECT_FALSE(sandbox.banner(AdSource::Network));
        Run(sandbox.behaviour().latencySeconds);
        EXPECT_EQ(loaded, 1);
        EXPECT_TRUE(banner->loaded());
        auto shown = sandbox.banner(AdSource::Network);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->position, static_cast<int>(c.position));
        SceneObject* strip = runtime.Find("SandboxBanner.network");
        ASSERT_TRUE(strip);
        Rect rect = strip->GetComponent<RectTransform>()->GetScreenRect();
        EXPECT_NEAR(rect.x, c.expected.x, 0.01) << static_cast<int>(c.position);
        EXPECT_NEAR(rect.y, c.expected.y, 0.01) << static_cast<int>(c.position);
        EXPECT_NEAR(rect.width, c.expected.width, 0.01);
        EXPECT_NEAR(rect.height, c.expected.height, 0.01);
    }
    EXPECT_FALSE(runtime.Find("SandboxBanner.network")) << "each view took its strip with it";
}

TEST_F(AdNetworkTest, BannerHidesShowsAndGoesWithDestroy) {
    auto banner = network.CreateBanner(kUnit, AdSize::Banner(), AdPosition::Bottom);
    banner->OnAdClicked.AddListener([this] { events.push_back("clicked"); });
    // Hiding before the load doesn't stop it. The banner loads and the sandbox knows it, but it
    // has no strip in the scene and can't be clicked.
    banner->Hide();
    banner->LoadAd({});
    Run(sandbox.behaviour().latencySeconds);
    ASSERT_TRUE(sandbox.banner(AdSource::Network));
    EXPECT_FALSE(sandbox.banner(AdSource::Network)->visible) << "loaded while hidden";
    EXPECT_FALSE(runtime.Find("SandboxBanner.network"));
    EXPECT_FALSE(sandbox.ClickBanner(AdSource::Network));

    // The strip appears within the call, with no frame in between. The click event below does need
    // a frame.
    banner->Show();
    EXPECT_TRUE(runtime.Find("SandboxBanner.network"));
    EXPECT_TRUE(sandbox.ClickBanner(AdSource::Network));
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"clicked"}));

    banner->Destroy();
    EXPECT_FALSE(sandbox.banner(AdSource::Network));
    EXPECT_FALSE(runtime.Find("SandboxBanner.network"));
    EXPECT_FALSE(banner->loaded());
}

TEST_F(AdNetworkTest, ANewBannerReplacesTheOldOne) {
    auto first = network.CreateBanner("first", AdSize::Banner(), AdPosition::Top);
    auto second = network.CreateBanner("second", AdSize::Banner(), AdPosition::Bottom);
    first->LoadAd({});
    Run(sandbox.behaviour().latencySeconds);
    // The network has room for one banner, so this load takes the place of the first strip.
    second->LoadAd({});
    Run(sandbox.behaviour().latencySeconds);
    ASSERT_TRUE(sandbox.banner(AdSource::Network));
    EXPECT_EQ(sandbox.banner(AdSource::Network)->adUnitId, "second");
    // The first view no longer owns the strip, so neither hiding nor releasing it may affect the
    // second one.
    first->Hide();
    first.reset();
    ASSERT_TRUE(sandbox.banner(AdSource::Network)) << "the old view leaves the new strip alone";
    EXPECT_TRUE(sandbox.banner(AdSource::Network)->visible);
    second->Destroy();
    EXPECT_FALSE(sandbox.banner(AdSource::Network));
}

TEST_F(AdNetworkTest, BannerDestroyedWhileLoadingNeverAppears) {
    auto banner = network.CreateBanner(kUnit, AdSize::Banner(), AdPosition::Top);
    int loaded = 0;
    banner->OnBannerAdLoaded.AddListener([&] { ++loaded; });
    banner->LoadAd({});
    // The load is still open here. Its completion must neither raise the loaded event nor put up a
    // strip.
    banner->Destroy();
    Run(1.0);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(sandbox.banner(AdSource::Network));
}

TEST_F(AdNetworkTest, BannerLoadFailureIsReported) {
    sandbox.FailNextLoads(AdSource::Network, AdFormat::Banner, 1);
    auto banner = network.CreateBanner(kUnit, AdSize::Banner(), AdPosition::Top);
    std::optional<AdError> failed;
    banner->OnBannerAdLoadFailed.AddListener([&](AdError error) { failed = error; });
    banner->LoadAd({});
    Run(sandbox.behaviour().latencySeconds);
    ASSERT_TRUE(failed);
    // A forced failure gives 0 for banners too, as it does for interstitials.
    EXPECT_EQ(failed->code, 0);
    EXPECT_FALSE(banner->loaded());
    EXPECT_FALSE(sandbox.banner(AdSource::Network));
}

// ---------------------------------------------------------------------------------------------

TEST_F(AdNetworkTest, NativeAdCarriesAGeneratedIconAndCountsIconClicks) {
    std::shared_ptr<NativeAd> native;
    network.LoadNative(kUnit, {}, [&](std::shared_ptr<NativeAd> ad, std::optional<AdError> error) {
        EXPECT_FALSE(error);
        native = std::move(ad);
    });
    EXPECT_FALSE(native);
    Run(sandbox.behaviour().latencySeconds);
    ASSERT_TRUE(native);
    EXPECT_EQ(sandbox.loadLog().back(), std::string("network.native ") + kUnit);
    auto icon = native->GetIconTexture();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 64);
    EXPECT_EQ(icon->height(), 64);
    // Spot checks of the 64 x 64 picture: a corner for the frame, the middle for the dot, and two
    // pixels 8 apart that must fall on different squares.
    EXPECT_EQ(icon->GetPixel32(0, 0), (Color32{240, 132, 24, 255})) << "the frame";
    EXPECT_EQ(icon->GetPixel32(32, 32), (Color32{236, 242, 252, 255})) << "the centre dot";
    EXPECT_NE(icon->GetPixel32(8, 8), icon->GetPixel32(16, 8)) << "the checkerboard";

    SceneObject& view = runtime.CreateObject("NativeIcon");
    // Registering puts a NativeAdClickTarget on the object, and the ad counts the clicks that go
    // through it.
    native->RegisterIconImageGameObject(view);
    EXPECT_EQ(native->iconObject(), &view);
    auto* target = view.GetComponent<NativeAdClickTarget>();
    ASSERT_TRUE(target);
    target->Click();
    target->Click();
    EXPECT_EQ(native->clicks(), 2);
    runtime.Destroy(view);
    // After the object is destroyed and a frame has passed, the ad must report null and not hold
    // on to the old address.
    Frame();
    EXPECT_EQ(native->iconObject(), nullptr);
}

}  // namespace
}  // namespace Engine::Sandbox
