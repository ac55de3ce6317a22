#pragma once
// Encodes a clip on a worker thread: the main thread pushes RGBA8 frames (top row first) into a
// small bounded queue, the worker turns them into an MP4 or an animated GIF (see ClipFileWriter;
// the GIF's palette is made from all the clip's frames, so they are kept until the end, 3 bytes a
// pixel). The file is written under a hidden temporary name in the target's folder and renamed to
// the target (replacing it) only once complete: a cancel, a failure or a crash never leaves a
// partial file under the target's name, and a cancel or a failure removes the temporary one.
//
// Progress and the end are delivered on the main thread, through the runtime's main-thread queue;
// nothing is delivered after Cancel or the encoder's destruction (which cancels and joins).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Result.h"

namespace Engine {

class MainThreadQueue;

enum class VideoFormat { Mp4, Gif };

struct VideoEncoderOptions {
    std::filesystem::path path;  // the finished file
    VideoFormat format = VideoFormat::Mp4;
    int width = 0;
    int height = 0;
    int frameRate = 30;
    int frames = 0;  // how many the clip has; more are refused
    size_t queueFrames = 6;
    bool useX264 = true;  // false: the mpeg4 encoder, as where libx264 is missing
};

class VideoEncoder {
public:
    using Frame = std::shared_ptr<const std::vector<uint8_t>>;
    // Work done of the whole (MP4: frames encoded of frames; GIF: frames taken in plus frames
    // written, of twice the frames).
    using Progress = std::function<void(int done, int total)>;
    // The finished file, or what went wrong.
    using Finished = std::function<void(const Result<std::filesystem::path>&)>;

    VideoEncoder(std::weak_ptr<MainThreadQueue> mainThread, VideoEncoderOptions options, Progress progress,
                 Finished finished);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // Main thread. False when the queue is full (push it again later), after the last frame, or
    // after Finish or Cancel. A frame of another size than the options' fails the clip.
    bool Push(Frame rgba);
    bool hasRoom() const;
    // No more frames: the worker completes the file (fewer frames than announced are fine).
    void Finish();
    // Stops the worker, waits for it and removes what it wrote; nothing more is delivered.
    void Cancel();

    const VideoEncoderOptions& options() const { return settings; }
    int framesPushed() const { return pushed; }
    // The temporary file being written (for tests).
    const std::filesystem::path& temporaryPath() const { return temporary; }

private:
    struct Shared;
    void Run();
    Result<void> Encode();
    void Deliver(std::function<void()> work);

    const VideoEncoderOptions settings;
    const std::filesystem::path temporary;
    std::weak_ptr<MainThreadQueue> mainThread;
    Progress onProgress;
    Finished onFinished;
    std::shared_ptr<Shared> shared;
    int pushed = 0;
    bool closed = false;  // Finish or Cancel called
    std::thread worker;
};

}  // namespace Engine
