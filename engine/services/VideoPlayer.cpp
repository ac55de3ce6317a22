/*
 * Runs the playback state machine on the main thread: Prepare opens a stream, and Update polls it
 * until the file is open, then advances the clock and copies the due frame into the texture.
 * Update does nothing without a stream, so Stop and Fail switch the player off by resetting it.
 * Handlers of prepareCompleted and frameReady may call back into the player, so the stream and
 * state are compared again after those events before the update goes on.
 */
#include "engine/services/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/services/VideoPlayback.h"
#include "engine/services/VideoStream.h"

namespace Engine {

namespace {

// How long a headless run may wait for the file to be opened.
constexpr double kOpenWaitFactor = 8.0;

}  // namespace

// Defined here, where VideoStream is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

const char* VideoPlayer::StateName(State state) {
    switch (state) {
        case State::Idle: return "idle";
        case State::Preparing: return "preparing";
        case State::Prepared: return "prepared";
        case State::Playing: return "playing";
        case State::Paused: return "paused";
        case State::Ended: return "ended";
        case State::Failed: return "failed";
    }
    return "idle";
}

void VideoPlayer::Awake() {
    if (!targetTexture) targetTexture = std::make_shared<Texture>();
    runtime().GetService<VideoPlayback>().Add(*this);
}

void VideoPlayer::OnDestroy() {
    stream.reset();
    runtime().GetService<VideoPlayback>().Remove(*this);
}

double VideoPlayer::length() const {
    if (!isPrepared()) return 0.0;
    return videoInfo.length;
}

void VideoPlayer::Prepare() {
    stream.reset();
    clock = 0.0;
    frameIndex = -1;
    errorText.clear();
    videoInfo = {};
    // Play calls Prepare and then sets this to true, so playOnPrepare decides only for a direct
    // call to Prepare.
    playRequested = playOnPrepare;
    std::string path = url;
    if (path.rfind("file://", 0) == 0) path = path.substr(7);
    if (path.empty()) {
        current = State::Preparing;  // so that the failure reads as a failed preparation
        Fail("no video file to play");
        return;
    }
    if (path.find("://") != std::string::npos) {
        Fail("only local video files are played: " + path);
        return;
    }
    if (!targetTexture) targetTexture = std::make_shared<Texture>();
    stream = std::make_unique<VideoStream>(path, runtime().GetService<VideoPlayback>().limits);
    current = State::Preparing;
}

void VideoPlayer::Play() {
    switch (current) {
        case State::Idle:
        case State::Failed:
            Prepare();
            playRequested = true;
            break;
        case State::Preparing: playRequested = true; break;
        case State::Prepared:
            current = State::Playing;
            justStarted = true;  // the first frame shows at time 0
            break;
        case State::Paused: current = State::Playing; break;
        case State::Ended:
            // The stream is kept at the end of a clip, so a replay rewinds it and need not prepare
            // again.
            if (stream) stream->Rewind();
            clock = 0.0;
            current = State::Playing;
            justStarted = true;
            break;
        case State::Playing: break;
    }
}

void VideoPlayer::Pause() {
    if (current == State::Playing) current = State::Paused;
    // Withdraws only the wish to play: the file still opens and the player then rests in Prepared.
    if (current == State::Preparing) playRequested = false;
}

void VideoPlayer::Stop() {
    stream.reset();
    current = State::Idle;
    clock = 0.0;
    frameIndex = -1;
    playRequested = false;
}

void VideoPlayer::Fail(const std::string& message) {
    // Callers pass a copy of the stream's error, not a reference into it, so the message outlives
    // this reset.
    stream.reset();
    current = State::Failed;
    errorText = message;
    Log::Error("video {}: {}", url, message);
    errorReceived.Raise(*this, message);
}

void VideoPlayer::Update() {
    if (!stream) return;
    const double wait = runtime().GetService<VideoPlayback>().frameWaitSeconds;
    if (current == State::Preparing) {
        // A frame wait of 0.5 s allows 4 s per update for opening; a wait of 0 makes this a plain
        // poll.
        PollPreparing(wait * kOpenWaitFactor);
        if (current != State::Playing) return;
    } else if (current == State::Playing && !justStarted) {
        clock += Component::time().deltaTime;
    }
    if (current != State::Playing) return;
    justStarted = false;

    const VideoStream* before = stream.get();
    if (ShowDueFrame(wait) && sendFrameReadyEvents) {
        frameReady.Raise(*this, frameIndex);
        if (stream.get() != before || current != State::Playing) return;  // a handler took over
    }
    if (stream->status() == VideoStream::Status::Failed) {
        Fail(stream->error());
        return;
    }
    // The last frame keeps its full duration: at 30 frames a second, one taken at 9.967 s holds
    // until the clock reaches 10 s.
    if (!stream->drained() || clock < stream->endTime()) return;
    if (isLooping) {
        // Carries the overshoot into the next round, 10.02 s of a 10 s clip becoming 0.02 s, so
        // loops do not drift. The end time has to be read before Rewind, after which it is 0.
        clock = std::max(0.0, clock - stream->endTime());
        stream->Rewind();
        ShowDueFrame(wait);
    } else {
        clock = stream->endTime();
        current = State::Ended;
    }
    loopPointReached.Raise(*this);
}

void VideoPlayer::PollPreparing(double wait) {
    switch (stream->status(wait)) {
        case VideoStream::Status::Opening: return;
        case VideoStream::Status::Failed: Fail(stream->error()); return;
        case VideoStream::Status::Ready: break;
    }
    videoInfo = stream->info();
    if (targetTexture->width() != videoInfo.width || targetTexture->height() != videoInfo.height) {
        auto sized = targetTexture->Reinitialize(videoInfo.width, videoInfo.height);
        if (!sized) {
            Fail(sized.error().message);
            return;
        }
    }
    // Set before the event, so a handler that calls Play finds a prepared player and starts it.
    current = State::Prepared;
    const VideoStream* before = stream.get();
    prepareCompleted.Raise(*this);
    if (stream.get() != before || current != State::Prepared) return;  // a handler took over
    if (playRequested) {
        current = State::Playing;
        justStarted = true;
    }
}

bool VideoPlayer::ShowDueFrame(double wait) {
    if (!stream->TakeDue(clock, wait, scratch)) return false;
    // Rounded, as frame times are rarely exact: 0.0999 s at 30 frames a second is frame 3, not 2.
    const long index = long(std::lround(scratch.time * videoInfo.frameRate));
    // Going from frame 3 to frame 6 counts two as dropped. After a loop the index falls back,
    // which counts none.
    if (frameIndex >= 0 && index > frameIndex + 1) dropped += index - frameIndex - 1;
    frameIndex = index;
    std::span<uint8_t> pixels = targetTexture->MutableData();
    // The app may have set another texture since preparation; the copy is made only when both
    // sizes agree.
    if (pixels.size() != scratch.rgba.size()) return false;
    std::memcpy(pixels.data(), scratch.rgba.data(), pixels.size());
    targetTexture->Apply();
    ++shown;
    return true;
}

}  // namespace Engine
