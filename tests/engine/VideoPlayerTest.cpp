/*
 * Plays fixture videos through a VideoPlayer component with a fixed time step and checks which
 * frame is up, when events fire and how failures are reported. PlayerRig owns the Runtime, creates
 * the player in it and records its events. Most tests call Prepare and then step the runtime, so
 * the position follows from the number of steps: at 0.05 s a step and 10 frames a second, frame n
 * is up after 2n steps. The texture's version shows whether a new picture was uploaded.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/services/VideoPlayback.h"
#include "engine/services/VideoPlayer.h"

using namespace Engine;

namespace {

// The fixture video: 160x90, 10 frames a second, 3 seconds.
constexpr float kStep = 0.05f;  // two steps per frame of the video

std::string Fixture(const std::string& name) { return std::string(DORVANE_TEST_DATA_DIR) + "/" + name; }

// Events are counted rather than flagged, so one that fires twice is noticed.
struct Events {
    int prepared = 0;
    int ended = 0;
    std::vector<std::string> errors;
};

struct PlayerRig {
    Runtime runtime;
    // Belongs to its object in the runtime, so it must not be used once that object has been
    // destroyed.
    VideoPlayer* player = nullptr;
    Events events;

    explicit PlayerRig(const std::string& file, bool looping = false) {
        // Generous, and only ever waited out when the machine is very slow: runs stay repeatable.
        runtime.GetService<VideoPlayback>().frameWaitSeconds = 2.0;
        player = &runtime.CreateObject("Player").AddComponent<VideoPlayer>();
        player->url = Fixture(file);
        player->isLooping = looping;
        // The handlers are added before anything is played, so events raised while preparing are
        // recorded as well. They capture the rig's address, so it must not be moved.
        player->prepareCompleted.Add([this](VideoPlayer&) { ++events.prepared; });
        player->loopPointReached.Add([this](VideoPlayer&) { ++events.ended; });
        player->errorReceived.Add([this](VideoPlayer&, const std::string& message) { events.errors.push_back(message); });
    }

    // Steps until the video has been prepared (or failed), at most a few frames.
    void Prepare() {
        // Play on an unprepared player starts the preparation itself. The loop ends with the first
        // step that leaves Preparing, so a prepared player is still at frame 0, from where the
        // tests count their steps.
        player->Play();
        for (int i = 0; i < 5 && player->state() == VideoPlayer::State::Preparing; ++i) runtime.Step(kStep);
    }
};

bool AllBlack(const Texture& texture) {
    for (uint8_t byte : texture.data()) {
        // 255 is let through because it is the alpha of an opaque black pixel.
        if (byte != 0 && byte != 255) return false;
    }
    return true;
}

}  // namespace

TEST(VideoPlayer, PreparesThenShowsEachFrameWhenItFallsDue) {
    PlayerRig rig("video_3s.mp4");
    rig.Prepare();
    VideoPlayer& player = *rig.player;
    ASSERT_EQ(rig.events.prepared, 1);
    EXPECT_TRUE(rig.events.errors.empty());
    EXPECT_EQ(player.state(), VideoPlayer::State::Playing);
    EXPECT_EQ(player.info().width, 160);
    EXPECT_EQ(player.info().height, 90);
    EXPECT_DOUBLE_EQ(player.info().frameRate, 10.0);
    EXPECT_NEAR(player.length(), 3.0, 0.01);
    ASSERT_EQ(player.targetTexture->width(), 160);
    ASSERT_EQ(player.targetTexture->height(), 90);
    EXPECT_EQ(player.frame(), 0);
    EXPECT_FALSE(AllBlack(*player.targetTexture)) << "a decoded picture, not an empty texture";

    // Frame n is due at n / 10 s: the texture changes every second step, never in between.
    uint64_t version = player.targetTexture->version();
    for (int step = 1; step <= 20; ++step) {
        rig.runtime.Step(kStep);
        const bool newFrame = player.targetTexture->version() != version;
        EXPECT_EQ(newFrame, step % 2 == 0) << "step " << step;
        // Integer division: after step 3, at 0.15 s, frame 1 is still up, and step 4 brings frame
        // 2.
        EXPECT_EQ(player.frame(), step / 2) << "step " << step;
        version = player.targetTexture->version();
    }
    EXPECT_NEAR(player.time(), 1.0, 1e-4);

    player.Pause();
    // Ten steps while paused move neither the time nor the frame. After Play two more steps lead
    // to frame 11, so the half second of the pause is not caught up.
    rig.runtime.RunFrames(10, kStep);
    EXPECT_NEAR(player.time(), 1.0, 1e-4);
    EXPECT_EQ(player.frame(), 10);
    player.Play();
    rig.runtime.RunFrames(2, kStep);
    EXPECT_EQ(player.frame(), 11);

    player.Stop();
    EXPECT_EQ(player.state(), VideoPlayer::State::Idle);
    EXPECT_EQ(player.time(), 0.0);
}

TEST(VideoPlayer, EndsOnceOrLoops) {
    struct Case {
        bool looping;
        VideoPlayer::State after;
    };
    for (const Case& c : {Case{false, VideoPlayer::State::Ended}, Case{true, VideoPlayer::State::Playing}}) {
        PlayerRig rig("video_3s.mp4", c.looping);
        rig.Prepare();
        rig.runtime.RunFrames(59, kStep);  // 2.95 s: the last frame is up
        EXPECT_EQ(rig.events.ended, 0) << c.looping;
        EXPECT_EQ(rig.player->frame(), 29) << c.looping;
        rig.runtime.Step(kStep);  // 3.0 s: the last frame has had its time
        // The end comes when frame 29 has been shown for its full 0.1 s, on step 60, and not when
        // that frame first appears.
        EXPECT_EQ(rig.events.ended, 1) << c.looping;
        EXPECT_EQ(rig.player->state(), c.after) << c.looping;
        rig.runtime.RunFrames(20, kStep);
        // One more second must not raise the event again, either for the player that has stopped
        // or for the one in its second run.
        EXPECT_EQ(rig.events.ended, 1) << c.looping;
        if (c.looping) {
            EXPECT_EQ(rig.player->frame(), 10) << "the second run is as far as the first was after 1 s";
        } else {
            // Without looping the last picture stays up and the time rests at the length of the
            // video.
            EXPECT_EQ(rig.player->frame(), 29);
            EXPECT_NEAR(rig.player->time(), 3.0, 1e-4);
        }
        EXPECT_TRUE(rig.events.errors.empty());
    }
}

TEST(VideoPlayer, DropsFramesWhenTheAppFallsBehind) {
    PlayerRig rig("video_3s.mp4");
    rig.Prepare();
    const uint64_t before = rig.player->targetTexture->version();
    // The player goes from frame 0 straight to frame 10. Frames 1 to 9 are the nine counted as
    // dropped, and one picture is uploaded.
    rig.runtime.Step(1.0f);  // one long frame
    EXPECT_EQ(rig.player->frame(), 10);
    EXPECT_EQ(rig.player->targetTexture->version(), before + 1) << "one upload, not ten";
    EXPECT_EQ(rig.player->framesDropped(), 9);
}

TEST(VideoPlayer, ABadFileIsAnErrorNeverACrash) {
    struct Case {
        const char* file;
        bool preparedFirst;  // the header reads well; the damage shows while playing
    };
    const Case cases[] = {
        {"video_garbage.mp4", false}, {"video_huge.mp4", false},    {"video_text.mp4", false},
        {"video_empty.mp4", false},   {"no_such_video.mp4", false}, {"video_truncated.mp4", true},
    };
    for (const Case& c : cases) {
        PlayerRig rig(c.file);
        rig.Prepare();
        EXPECT_EQ(rig.events.prepared, c.preparedFirst ? 1 : 0) << c.file;
        rig.runtime.RunFrames(80, kStep);  // 4 s: past the length of any of them
        // Exactly one error in 80 steps: a failed player must neither report again nor try the
        // file again.
        ASSERT_EQ(rig.events.errors.size(), 1u) << c.file;
        EXPECT_FALSE(rig.events.errors[0].empty()) << c.file;
        EXPECT_EQ(rig.player->state(), VideoPlayer::State::Failed) << c.file;
        // Failing while playing must not count as reaching the end, even for the truncated file
        // that had already started.
        EXPECT_EQ(rig.events.ended, 0) << c.file;
    }
}

TEST(VideoPlayer, RefusesAddressesThatAreNotLocalFiles) {
    PlayerRig rig("");
    rig.player->url = "http://127.0.0.1:9/video.mp4";
    // No step follows, so the error has to be raised within the call to Prepare itself.
    rig.player->Prepare();
    ASSERT_EQ(rig.events.errors.size(), 1u);
    EXPECT_EQ(rig.player->state(), VideoPlayer::State::Failed);
}

TEST(VideoPlayer, TheStoredSoundSwitchAndTheLiveList) {
    PlayerRig rig("video_3s.mp4");
    auto& playback = rig.runtime.GetService<VideoPlayback>();
    ASSERT_EQ(playback.players().size(), 1u);
    EXPECT_TRUE(rig.player->soundEnabled());
    rig.player->audioOutputMode = VideoPlayer::AudioOutputMode::None;
    EXPECT_FALSE(rig.player->soundEnabled());
    rig.runtime.Destroy(rig.player->gameObject());
    // The list is checked after a step, since destroying an object may take effect only when the
    // frame runs.
    rig.runtime.Step(kStep);
    EXPECT_TRUE(playback.players().empty());
}
