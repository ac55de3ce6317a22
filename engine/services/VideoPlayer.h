#pragma once
// Plays a local video file into a texture. The file is opened and decoded on a worker thread;
// the main thread only takes the frame that has fallen due and copies it into targetTexture, at
// the video's own frame rate on the app clock (so a stepped clock plays a stepped video). Frames
// the app was too slow to show are dropped.
//
// Events, raised from Update on the main thread:
//   prepareCompleted  the file is open and its size, rate and length are known
//   frameReady        a new frame is in the texture (only with sendFrameReadyEvents)
//   loopPointReached  the last frame has been shown; with isLooping, playback starts over
//   errorReceived     the file cannot be opened or is damaged; playback stops
//
// Sound: the picture is played; the sound track is not sent to the mixer yet. soundEnabled and
// audioOutputMode are kept, so the controls behave and report as they will with sound.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/HandlerList.h"
#include "engine/gfx/Texture.h"
#include "engine/services/VideoDecoder.h"

namespace Engine {

class VideoStream;

class VideoPlayer : public Component {
public:
    enum class State { Idle, Preparing, Prepared, Playing, Paused, Ended, Failed };
    enum class AudioOutputMode { None, Direct };

    VideoPlayer();
    ~VideoPlayer() override;

    // A local path, or a file:// address.
    std::string url;
    bool isLooping = false;
    // Play as soon as prepared.
    bool playOnPrepare = true;
    bool sendFrameReadyEvents = false;
    AudioOutputMode audioOutputMode = AudioOutputMode::Direct;
    // Receives the frames; resized to the video's size when prepared. Created when unset.
    std::shared_ptr<Texture> targetTexture;

    HandlerList<VideoPlayer&> prepareCompleted;
    HandlerList<VideoPlayer&, long> frameReady;
    HandlerList<VideoPlayer&> loopPointReached;
    HandlerList<VideoPlayer&, const std::string&> errorReceived;

    // Opens `url` on a worker thread; the events say how it went. Stops what was playing.
    void Prepare();
    // Plays from where it stands; prepares first when needed.
    void Play();
    void Pause();
    // Back to idle: the file is closed, the time goes to 0, the texture keeps its last frame.
    void Stop();

    State state() const { return current; }
    bool isPlaying() const { return current == State::Playing; }
    bool isPrepared() const {
        return current == State::Prepared || current == State::Playing || current == State::Paused ||
               current == State::Ended;
    }
    // Seconds from the start of the video.
    double time() const { return clock; }
    // Seconds; 0 until prepared.
    double length() const;
    const VideoInfo& info() const { return videoInfo; }
    long frame() const { return frameIndex; }  // the frame in the texture, -1 before the first
    long framesShown() const { return shown; }
    long framesDropped() const { return dropped; }
    const std::string& lastError() const { return errorText; }

    bool soundEnabled() const { return audioOutputMode != AudioOutputMode::None; }

    static const char* StateName(State state);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PollPreparing(double wait);
    bool ShowDueFrame(double wait);
    void Fail(const std::string& message);

    std::unique_ptr<VideoStream> stream;
    State current = State::Idle;
    bool playRequested = false;
    bool justStarted = false;
    double clock = 0.0;
    VideoInfo videoInfo;
    VideoFrame scratch;
    long frameIndex = -1;
    long shown = 0;
    long dropped = 0;
    std::string errorText;
};

}  // namespace Engine
