#pragma once
// A video file decoded on a worker thread into a small queue of frames that the main thread takes
// as they fall due. The worker stays at most kQueueFrames ahead, so memory is bounded whatever the
// file; when the main thread falls behind, frames that are already past are dropped, not shown.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/VideoDecoder.h"

namespace Engine {

class VideoStream {
public:
    static constexpr size_t kQueueFrames = 4;

    enum class Status { Opening, Ready, Failed };

    VideoStream(std::filesystem::path path, VideoLimits limits);
    ~VideoStream();  // stops and joins the worker
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    // Waits up to `waitSeconds` for the file to be opened (or to fail).
    Status status(double waitSeconds = 0.0);
    const VideoInfo& info() const { return videoInfo; }  // once Ready
    std::string error() const;

    // The latest queued frame whose time is not after `clock`, into `out` (its buffer is swapped
    // with the frame's); earlier due frames are dropped. With a positive `waitSeconds` it waits up
    // to that long for the worker while the queue holds no frame past `clock`, so a stepped clock
    // sees the same frames on every run. False when no frame is due.
    bool TakeDue(double clock, double waitSeconds, VideoFrame& out);
    // The worker has reached the end of the file and every frame has been taken.
    bool drained() const;
    // The time at which the last frame ends, once the worker has reached the end; 0 before.
    double endTime() const;

    // Starts again from the first frame; frames queued so far are dropped.
    void Rewind();

private:
    void Run();

    const std::filesystem::path path;
    const VideoLimits limits;
    VideoInfo videoInfo;

    mutable std::mutex mutex;
    std::condition_variable changed;  // worker -> main: status, a frame, the end
    std::condition_variable room;     // main -> worker: a frame taken, a rewind, the stop
    Status state = Status::Opening;
    std::string failure;
    std::deque<VideoFrame> queue;
    std::vector<VideoFrame> spare;
    bool atEnd = false;
    double lastFrameEnd = 0.0;
    bool rewindRequested = false;
    bool stopRequested = false;
    std::thread worker;
};

}  // namespace Engine
