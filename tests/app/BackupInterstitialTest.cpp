/*
 * Runs whole plays of the backup interstitial against real video files, stepping frames of fixed
 * length and reading the widgets afterwards. A play slides the panel in while the video is opened
 * on a worker thread; the countdown starts once the video is prepared, and its end brings up the
 * close button. A test that relies on the countdown therefore has to wait for the preparation
 * first. The callbacks write into one shared list, so their order can be checked as well as their
 * number.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/services/Platform.h"
#include "engine/services/VideoPlayback.h"
#include "engine/services/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "promo/crosspromo/KvBackUpIntrestitial.h"
#include "promo/crosspromo/SimpleVideoPlayer.h"
#include "scenes/CrossPromoScreens.h"

namespace {

using KorvelSdk::CrossPromo::KvBackUpIntrestitial;

// At this length the 0.2-second slide takes 4 frames and the 3-second video 60.
constexpr float kFrame = 0.05f;

// The backup interstitial as the app builds it, playing the 3-second test video.
class BackupInterstitialTest : public ::testing::Test {
protected:
    BackupInterstitialTest() {
        runtime.GetService<Engine::VideoPlayback>().frameWaitSeconds = 2.0;
        runtime.screen().width = 1280;
        runtime.screen().height = 720;
        runtime.GetService<Engine::Platform>().SetResources(Engine::Resources({DORVANE_SOURCE_ASSETS_DIR}));
        backup = &Scenes::BuildBackupInterstitial(runtime);
        info.gameName = "Quillet Block Racer";
        info.videoUrl = std::string(DORVANE_TEST_DATA_DIR) + "/video_3s.mp4";
    }

    void Play(float duration) {
        backup->PlayAd(
            info, duration, [this](bool done) { calls.push_back(done ? "complete(true)" : "complete(false)"); },
            [this] { calls.push_back("close"); }, [this] { calls.push_back("clicked"); });
    }
    // Frames until the video is prepared (it is opened on a worker thread).
    void UntilPrepared() {
        // The limit of five frames turns a video that doesn't open into a failure instead of an
        // endless loop.
        for (int i = 0; i < 5 && !player().isPrepared(); ++i) Step();
        ASSERT_TRUE(player().isPrepared());
    }
    void Step(int frames = 1) { runtime.RunFrames(frames, kFrame); }
    // The outer videoPlayer carries the tap area and the sound switch; the inner one is the
    // engine's player, which knows whether the video is prepared.
    Engine::VideoPlayer& player() { return *backup->videoPlayer->videoPlayer; }
    bool CloseShown() const { return backup->closeButton->gameObject().ActiveInHierarchy(); }
    const std::string& Timer() const { return backup->timerText->text; }

    Engine::Runtime runtime;
    KvBackUpIntrestitial* backup = nullptr;
    KorvelSdk::BackupAdsInfo info;
    std::vector<std::string> calls;
};

TEST_F(BackupInterstitialTest, TheCountdownRunsToTheCloseButton) {
    struct Case {
        float duration;
        const char* atStart;   // the text when the video is prepared
        double closeAfter;     // seconds after it was prepared
    };
    // -1 is the whole video; a delay longer than the video is shortened to it; "{0:0}" rounds.
    const Case cases[] = {{-1.0f, "3", 3.0}, {5.0f, "3", 3.0}, {2.5f, "3", 2.5}, {1.4f, "1", 1.4}};
    for (const Case& c : cases) {
        Play(c.duration);
        EXPECT_FALSE(CloseShown()) << "hidden until the video is prepared";
        UntilPrepared();
        EXPECT_EQ(Timer(), c.atStart) << c.duration;
        EXPECT_FALSE(CloseShown());
        // Measured from the countdown's own start, because the video may become prepared on any of
        // the frames that UntilPrepared ran.
        const double start = backup->_startTime;
        while (!CloseShown() && runtime.time().time - start < 5.0) Step();
        // Half a frame of tolerance pins the exact frame: 2.5 s is frame 50, and one frame late
        // would be 0.05 s off against the 0.025 allowed.
        EXPECT_NEAR(runtime.time().time - start, c.closeAfter, kFrame / 2) << c.duration;
        EXPECT_EQ(Timer(), "") << c.duration;
        backup->OnCloseButtonClicked();
        // Six frames are 0.3 s, enough for the slide out to end before the next case plays on the
        // same object.
        Step(6);
    }
}

TEST_F(BackupInterstitialTest, TheCountdownShowsTheCeilingOfWhatRemains) {
    Play(5.0f);  // shortened to the 3-second video
    UntilPrepared();
    struct Case {
        int frames;  // since the countdown started
        const char* shown;
    };
    int done = 0;
    // The frame counts are totals, so each round steps only the difference. At 20 frames 2.0 s
    // remain and show 2; at 59 frames 0.05 s remain and still show 1.
    for (const Case& c : {Case{1, "3"}, Case{18, "3"}, Case{20, "2"}, Case{38, "2"}, Case{40, "1"}, Case{59, "1"}}) {
        Step(c.frames - done);
        done = c.frames;
        // 18 frames: 0.9 s gone, 2.1 s left.
        EXPECT_EQ(Timer(), c.shown) << c.frames << " frames";
        EXPECT_FALSE(CloseShown()) << c.frames;
    }
    Step();
    EXPECT_TRUE(CloseShown());
}

TEST_F(BackupInterstitialTest, ClosingCompletesBeforeItClosesEachOncePerPlay) {
    Play(-1.0f);
    UntilPrepared();
    backup->videoPlayer->tapArea->Click();
    backup->OnCloseButtonClicked();
    backup->OnCloseButtonClicked();
    EXPECT_EQ(calls, (std::vector<std::string>{"clicked", "complete(true)", "close"}));
    Step(6);  // slid out
    EXPECT_FALSE(backup->gameObject().activeSelf());

    calls.clear();
    Play(-1.0f);
    // Closed without waiting for the video: completion is still reported as true, and the
    // once-per-play guards have been reset by the new play.
    backup->OnCloseButtonClicked();
    EXPECT_EQ(calls, (std::vector<std::string>{"complete(true)", "close"}));
}

TEST_F(BackupInterstitialTest, ItSlidesInAndOutOverAFifthOfASecond) {
    Play(-1.0f);
    const float height = backup->_canvas->rect().height;
    ASSERT_GT(height, 0.0f);
    Engine::RectTransform& panel = *backup->interstitialParent;
    EXPECT_FLOAT_EQ(panel.anchoredPosition.y, -height);
    Step(2);
    EXPECT_NEAR(panel.anchoredPosition.y, -height / 2, 1.0f);
    Step(2);
    EXPECT_FLOAT_EQ(panel.anchoredPosition.y, 0.0f);
    EXPECT_EQ(backup->downloadText->text, "Download Quillet Block Racer now!");

    backup->OnCloseButtonClicked();
    Step(2);
    EXPECT_NEAR(panel.anchoredPosition.y, -height / 2, 1.0f);
    // Halfway out the object must still be active, or the rest of the slide would not be seen.
    EXPECT_TRUE(backup->gameObject().activeSelf());
    Step(2);
    EXPECT_FALSE(backup->gameObject().activeSelf());
}

TEST_F(BackupInterstitialTest, TheEndScreenTheMuteIconsAndTheCanvasOrder) {
    const int own = backup->gameObject().GetComponent<Engine::Canvas>()->sortingOrder;
    Engine::SceneObject& other = runtime.CreateObject("Other");
    auto& equal = other.AddComponent<Engine::Canvas>();
    equal.sortingOrder = own;
    Engine::SceneObject& higher = runtime.CreateObject("Higher");
    auto& twoAbove = higher.AddComponent<Engine::Canvas>();
    twoAbove.sortingOrder = own + 2;
    // With an own order of 10, say, the canvas at 10 drops to 9 and the one at 12 drops to 11, so
    // it still lies above the ad.
    Play(-1.0f);
    EXPECT_EQ(backup->_canvas->sortingOrder, own);
    EXPECT_EQ(equal.sortingOrder, own - 1);
    EXPECT_EQ(twoAbove.sortingOrder, own + 1) << "one pass only";

    UntilPrepared();
    EXPECT_FALSE(backup->endScreen->activeSelf());
    Step(61);
    EXPECT_TRUE(backup->endScreen->activeSelf());

    // Without this check two missing textures would be equal and the icon comparisons below would
    // prove nothing.
    ASSERT_TRUE(backup->soundOnIcon.texture && backup->soundOffIcon.texture);
    EXPECT_EQ(backup->muteImage->sprite.texture, backup->soundOnIcon.texture);
    backup->OnMuteButtonClicked();
    EXPECT_FALSE(backup->videoPlayer->SoundEnabled());
    EXPECT_EQ(player().audioOutputMode, Engine::VideoPlayer::AudioOutputMode::None);
    EXPECT_EQ(backup->muteImage->sprite.texture, backup->soundOffIcon.texture);
    backup->OnMuteButtonClicked();
    EXPECT_TRUE(backup->videoPlayer->SoundEnabled());
    EXPECT_EQ(backup->muteImage->sprite.texture, backup->soundOnIcon.texture);
}

TEST_F(BackupInterstitialTest, AVideoThatFailsOffersTheCloseAtOnce) {
    info.videoUrl = std::string(DORVANE_TEST_DATA_DIR) + "/video_garbage.mp4";
    Play(5.0f);
    EXPECT_FALSE(CloseShown());
    // Two frames are 0.1 s, far less than the delay asked for, so the button can't have come from
    // the countdown.
    Step(2);
    EXPECT_TRUE(CloseShown());
}

}  // namespace
