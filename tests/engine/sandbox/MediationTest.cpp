/*
 * Checks the mediation sandbox by the exact order of the events its listener receives. A recorder
 * turns each event into a line of text, and a test triggers something, runs frames, then takes and
 * compares the lines. Load answers arrive after the sandbox's latency, while the events of a show,
 * click or close arrive in the next frame. Init asks for a rewarded video by itself, so its events
 * turn up in tests that are about something else unless they are taken first. An ad is used up by
 * a show, whether the show succeeds or fails.
 */
#include <memory>

#include <gtest/gtest.h>

#include "SandboxHarness.h"
#include "engine/core/Log.h"
#include "engine/sandbox/AdNetwork.h"
#include "engine/sandbox/Mediation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine::Sandbox {
namespace {

// Writes every event it gets as text.
class Recorder : public MediationListener {
public:
    // Keeps a reference to the list, which therefore has to outlive the recorder.
    explicit Recorder(std::vector<std::string>& out) : out(out) {}

    void RewardedVideoAdOpenedEvent() override { out.push_back("rv opened"); }
    void RewardedVideoAdClosedEvent() override { out.push_back("rv closed"); }
    void RewardedVideoOnAdAvailable() override { out.push_back("rv available"); }
    void RewardedVideoOnAdUnavailable() override { out.push_back("rv unavailable"); }
    void RewardedVideoAdShowFailedEvent(const MediationError& e) override { Failed("rv show failed", e); }
    void RewardedVideoAdRewardedEvent(const MediationPlacement& p) override {
        out.push_back("rv rewarded " + p.placementName + " " + p.rewardName + " " + std::to_string(p.rewardAmount));
    }
    void RewardedVideoAdClickedEvent(const MediationPlacement&) override { out.push_back("rv clicked"); }
    void RewardedVideoAvailabilityChanged(bool available) override {
        out.push_back(available ? "rv availability true" : "rv availability false");
    }
    void RewardedVideoAdStarted() override { out.push_back("rv started"); }
    void RewardedVideoAdEnded() override { out.push_back("rv ended"); }
    void InterstitialAdReadyEvent() override { out.push_back("is ready"); }
    void InterstitialAdLoadFailedEvent(const MediationError& e) override { Failed("is load failed", e); }
    void InterstitialAdOpenedEvent() override { out.push_back("is opened"); }
    void InterstitialAdClickedEvent() override { out.push_back("is clicked"); }
    void InterstitialAdShowSucceededEvent() override { out.push_back("is show succeeded"); }
    void InterstitialAdShowFailedEvent(const MediationError& e) override { Failed("is show failed", e); }
    void InterstitialAdClosedEvent() override { out.push_back("is closed"); }
    void BannerAdLoadedEvent() override { out.push_back("banner loaded"); }
    void BannerAdLoadFailedEvent(const MediationError& e) override { Failed("banner load failed", e); }
    void BannerAdClickedEvent() override { out.push_back("banner clicked"); }

private:
    // Keeps just the error code, so the tests depend on the codes and not on the wording of
    // messages.
    void Failed(const std::string& what, const MediationError& error) {
        out.push_back(what + " " + std::to_string(error.code));
    }
    std::vector<std::string>& out;
};

using Events = std::vector<std::string>;

// The recorder writes into the harness's event list, which exists by then because the base class
// is constructed first. It is added as a listener in the constructor body, once both members are
// ready.
struct MediationTest : SandboxHarness {
    Mediation& mediation = runtime.GetService<Mediation>();
    Recorder recorder{events};

    MediationTest() { mediation.AddListener(recorder); }
    // Runs exactly the latency, with no margin: at 0.5 s that is 30 frames, and the answer comes
    // in the last of them.
    void Latency() { Run(sandbox.behaviour().latencySeconds); }
    // Leaves an interstitial ready and the event list empty, so the next comparison sees only what
    // the test does afterwards. A failed ASSERT in here ends this helper, not the calling test.
    void ReadyInterstitial() {
        mediation.LoadInterstitial();
        Latency();
        ASSERT_TRUE(mediation.IsInterstitialReady());
        TakeEvents();
    }
};

// A failed init is reported in the log. Later loads still answer through the listener, with the
// same latency as any other load.
TEST_F(MediationTest, AnEmptyAppKeyFailsAndLoadsThenFailWith520) {
    Log::Capture log;
    mediation.Init("");
    EXPECT_FALSE(mediation.initialized());
    EXPECT_TRUE(log.Contains(Log::Level::Error, "[sandbox ads] mediation init failed"));
    mediation.LoadInterstitial();
    // The latency of 0.5 s is 30 frames, so after 29 nothing may have arrived and the next frame
    // brings the answer.
    Frame(29);
    EXPECT_TRUE(events.empty()) << "not before the latency";
    Frame();
    EXPECT_EQ(TakeEvents(), (Events{"is load failed 520"}));
    mediation.LoadBanner(AdSize::Banner(), 2);
    Latency();
    EXPECT_EQ(TakeEvents(), (Events{"banner load failed 520"}));
}

TEST_F(MediationTest, InitLoadsARewardedVideo) {
    mediation.Init("app-key");
    EXPECT_TRUE(mediation.initialized());
    // The request is logged as soon as it is made, while the video becomes available only after
    // the latency.
    EXPECT_EQ(sandbox.loadLog(), (std::vector<std::string>{"mediation.rewarded DefaultRewardedVideo"}));
    EXPECT_FALSE(mediation.IsRewardedVideoAvailable());
    Latency();
    EXPECT_TRUE(mediation.IsRewardedVideoAvailable());
    EXPECT_EQ(TakeEvents(), (Events{"rv availability true", "rv available"}));
}

TEST_F(MediationTest, ARewardedVideoThatDoesNotFillIsUnavailable) {
    sandbox.behaviour().fillRate = 0.0;
    mediation.Init("app-key");
    Latency();
    EXPECT_FALSE(mediation.IsRewardedVideoAvailable());
    // There is no "availability false" here because the availability was false all along, and that
    // event reports changes.
    EXPECT_EQ(TakeEvents(), (Events{"rv unavailable"}));
    mediation.ShowRewardedVideo();
    Frame();
    EXPECT_EQ(TakeEvents(), (Events{"rv show failed 509"}));
}

TEST_F(MediationTest, InterstitialLoadsOnceShowsAndIsUsed) {
    mediation.Init("app-key");
    mediation.LoadInterstitial();
    mediation.LoadInterstitial();  // while loading: ignored
    Latency();
    EXPECT_TRUE(mediation.IsInterstitialReady());
    mediation.LoadInterstitial();  // while ready: ignored
    Latency();
    // Three calls to LoadInterstitial give a single "is ready". The rewarded video comes first
    // because Init asked for it earlier.
    EXPECT_EQ(TakeEvents(), (Events{"rv availability true", "rv available", "is ready"}));
    EXPECT_EQ(
        std::count(sandbox.loadLog().begin(), sandbox.loadLog().end(), "mediation.interstitial DefaultInterstitial"),
        1);

    mediation.ShowInterstitial();
    // The ad counts as used from the call itself, although its events wait for the next frame. A
    // second show in between would find nothing ready.
    EXPECT_FALSE(mediation.IsInterstitialReady());
    EXPECT_TRUE(events.empty());
    Frame();
    EXPECT_EQ(TakeEvents(), (Events{"is opened", "is show succeeded"}));
    ASSERT_TRUE(sandbox.shownAd());
    EXPECT_EQ(sandbox.shownAd()->source, AdSource::Mediation);
    SceneObject* source = runtime.Find("Source");
    ASSERT_TRUE(source);
    // The ad on screen names the SDK it came from, so a tester can tell the two sources apart.
    EXPECT_EQ(source->GetComponent<Text>()->text, "Mediation sandbox");
    sandbox.ClickAd();
    sandbox.Close();
    Frame();
    // Both actions came in the same frame, and their events keep the order of the calls.
    EXPECT_EQ(TakeEvents(), (Events{"is clicked", "is closed"}));

    mediation.ShowInterstitial();
    Frame();
    EXPECT_EQ(TakeEvents(), (Events{"is show failed 509"}));
}

// Covers three causes with a code each: 510 when a load does not fill, 526 when the sandbox forces
// a show to fail, and 1022 when another ad is already up. Showing with nothing ready gives 509,
// which other tests check.
TEST_F(MediationTest, InterstitialFailuresMapToTheSdkCodes) {
    mediation.Init("app-key");
    Latency();
    // Drops the events of the video Init loaded, so that the comparisons below see interstitial
    // events alone.
    TakeEvents();

    sandbox.behaviour().fillRate = 0.0;
    mediation.LoadInterstitial();
    Latency();
    EXPECT_EQ(TakeEvents(), (Events{"is load failed 510"}));
    sandbox.behaviour().fillRate = 1.0;

    ReadyInterstitial();
    sandbox.FailNextShows(AdSource::Mediation, AdFormat::Interstitial, 1);
    mediation.ShowInterstitial();
    Frame();
    EXPECT_EQ(TakeEvents(), (Events{"is show failed 526"}));
    EXPECT_FALSE(mediation.IsInterstitialReady()) << "a failed show uses it too";

    // Another ad is on screen.
    ReadyInterstitial();
    // Holds the ad of the other SDK, which arrives through the callback after the same latency.
    // Showing it takes the screen that both SDKs share.
    std::shared_ptr<FullScreenAd> other;
    runtime.GetService<AdNetwork>().LoadInterstitial(
        "unit", {}, [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError>) { other = std::move(ad); });
    Latency();
    ASSERT_TRUE(other);
    other->Show();
    Frame();
    mediation.ShowInterstitial();
    Frame();
    // Mediation has an interstitial ready at this point, so the answer is 1022 and not 509.
    EXPECT_EQ(TakeEvents(), (Events{"is show failed 1022"}));
}

TEST_F(MediationTest, RewardedVideoShowsRewardsClosesAndReloads) {
    sandbox.behaviour().rewardSeconds = 2.0;
    mediation.Init("app-key");
    Latency();
    TakeEvents();

    mediation.ShowRewardedVideo();
    EXPECT_FALSE(mediation.IsRewardedVideoAvailable());
    EXPECT_TRUE(events.empty());
    Frame();
    EXPECT_EQ(TakeEvents(), (Events{"rv availability false", "rv opened", "rv started"}));
    ASSERT_TRUE(sandbox.shownAd());
    EXPECT_EQ(sandbox.shownAd()->adUnitId, "DefaultRewardedVideo");

    // The reward is due after 2 s, about 120 frames. More than 100 must pass, so a reward given at
    // the start of the video would be caught.
    ASSERT_GT(FramesUntil([&] { return !events.empty(); }), 100);
    EXPECT_EQ(TakeEvents(), (Events{"rv rewarded DefaultRewardedVideo Virtual Item 1", "rv ended"}));
    EXPECT_TRUE(sandbox.closeOffered());

    sandbox.Close();
    Frame();
    EXPECT_EQ(TakeEvents(), (Events{"rv closed"}));
    EXPECT_FALSE(mediation.IsRewardedVideoAvailable());
    Latency();
    EXPECT_TRUE(mediation.IsRewardedVideoAvailable());
    // The video ran for four times the latency without a new one turning up, so the replacement
    // waits for the close.
    EXPECT_EQ(TakeEvents(), (Events{"rv availability true", "rv available"}));
    // One load from Init and one for the replacement.
    EXPECT_EQ(sandbox.loadLog().size(), 2u);
}

TEST_F(MediationTest, RewardedVideoClosedEarlyIsNotRewarded) {
    mediation.Init("app-key");
    Latency();
    mediation.ShowRewardedVideo();
    Frame();
    TakeEvents();
    sandbox.Close();
    // Runs a second past the moment the reward was due, so a reward timer that survived the close
    // would show up in the events.
    Run(sandbox.behaviour().rewardSeconds + 1.0);
    EXPECT_EQ(TakeEvents(), (Events{"rv closed", "rv availability true", "rv available"}));
}

// There will be no close event after a failed show, so the failure itself has to start the
// replacement. The old video is still gone, which is why the failure is followed by "availability
// false".
TEST_F(MediationTest, RewardedVideoWhoseShowFailsIsUsedAndReplaced) {
    mediation.Init("app-key");
    Latency();
    TakeEvents();
    sandbox.FailNextShows(AdSource::Mediation, AdFormat::Rewarded, 1);
    mediation.ShowRewardedVideo();
    EXPECT_FALSE(mediation.IsRewardedVideoAvailable());
    Frame();
    EXPECT_EQ(TakeEvents(), (Events{"rv show failed 526", "rv availability false"}));
    EXPECT_FALSE(sandbox.shownAd());
    Latency();
    EXPECT_EQ(TakeEvents(), (Events{"rv availability true", "rv available"}));
}

TEST_F(MediationTest, BannerSitsAtTheTopOrBottomAndGoesWithDestroy) {
    mediation.Init("app-key");
    Latency();
    TakeEvents();
    const struct {
        int position;
        // The y coordinate counts upwards from the lower edge of the screen, so 670 belongs to the
        // banner at the top and 0 to the one at the bottom.
        float bottom;
    } cases[] = {{1, 670.0f}, {2, 0.0f}};
    for (const auto& c : cases) {
        mediation.LoadBanner(AdSize::Banner(), c.position);
        // The strip is not put up before the load has answered.
        EXPECT_FALSE(sandbox.banner(AdSource::Mediation));
        Latency();
        EXPECT_EQ(TakeEvents(), (Events{"banner loaded"}));
        ASSERT_TRUE(sandbox.banner(AdSource::Mediation));
        EXPECT_EQ(sandbox.banner(AdSource::Mediation)->position, c.position);
        SceneObject* strip = runtime.Find("SandboxBanner.mediation");
        ASSERT_TRUE(strip);
        Rect rect = strip->GetComponent<RectTransform>()->GetScreenRect();
        EXPECT_NEAR(rect.y, c.bottom, 0.01);
        EXPECT_NEAR(rect.center().x, 640.0f, 0.01);

        EXPECT_TRUE(sandbox.ClickBanner(AdSource::Mediation));
        Frame();
        EXPECT_EQ(TakeEvents(), (Events{"banner clicked"}));
        // Removes the strip at once, without waiting for a frame, so the next row starts with no
        // banner.
        mediation.DestroyBanner();
        EXPECT_FALSE(sandbox.banner(AdSource::Mediation));
        EXPECT_FALSE(runtime.Find("SandboxBanner.mediation"));
    }

    // Destroyed while loading: it never appears.
    mediation.LoadBanner(AdSize::Banner(), 1);
    // The pending load must be dropped along with the banner. Otherwise its answer would bring up
    // a banner the caller has already given up.
    mediation.DestroyBanner();
    Latency();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(sandbox.banner(AdSource::Mediation));
}

TEST_F(MediationTest, ListenersMayLeaveWhileCalled) {
    // The first removes itself and the recorder; one added meanwhile waits for the next event.
    struct Leaver : MediationListener {
        // All three are references to objects declared before the leaver, so they are still alive
        // whenever it is called.
        Mediation& mediation;
        MediationListener& other;
        MediationListener& late;
        int calls = 0;
        Leaver(Mediation& m, MediationListener& o, MediationListener& l) : mediation(m), other(o), late(l) {}
        void InterstitialAdReadyEvent() override {
            ++calls;
            mediation.RemoveListener(*this);
            mediation.RemoveListener(other);
            mediation.AddListener(late);
        }
        // Counted as well, so a load that failed unexpectedly would not pass unnoticed.
        void InterstitialAdLoadFailedEvent(const MediationError&) override { ++calls; }
    };
    std::vector<std::string> lateEvents;
    Recorder late(lateEvents);
    // The fixture has already added the recorder. Taking it out and adding it again after the
    // leaver puts the leaver first in line, which the test depends on.
    mediation.RemoveListener(recorder);
    Leaver leaver(mediation, recorder, late);
    mediation.AddListener(leaver);
    mediation.AddListener(recorder);

    mediation.Init("app-key");
    mediation.LoadInterstitial();
    Latency();
    EXPECT_EQ(leaver.calls, 1);
    // The recorder was still listening when the rewarded video arrived, but the leaver removed it
    // during "is ready", before its own turn.
    EXPECT_EQ(TakeEvents(), (Events{"rv availability true", "rv available"})) << "removed before its turn";
    // The late listener was added during "is ready" and must not receive that same event.
    EXPECT_TRUE(lateEvents.empty());

    mediation.ShowInterstitial();
    Frame();
    EXPECT_EQ(leaver.calls, 1);
    EXPECT_TRUE(events.empty());
    // From the next event on the late listener is the one left, and it receives the whole show.
    EXPECT_EQ(lateEvents, (Events{"is opened", "is show succeeded"}));
}

}  // namespace
}  // namespace Engine::Sandbox
