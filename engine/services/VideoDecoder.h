#pragma once
// Reads the first video stream of a local file and turns it into RGBA8 frames, bottom row first
// (the Texture row order). Not thread-safe: one thread uses one decoder.
//
// Files are untrusted (downloaded promotion videos): only the local file protocol and a few
// container formats are opened, the file size, the picture size and the decoder's picture budget
// are capped, and anything unexpected is an error, never a crash.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace Engine {

struct VideoLimits {
    int maxWidth = 1920;
    int maxHeight = 1080;
    std::uintmax_t maxFileBytes = 64u << 20;
};

struct VideoInfo {
    int width = 0;
    int height = 0;
    double frameRate = 0.0;  // frames per second
    double length = 0.0;     // seconds; 0 when the container does not say
    bool hasAudio = false;
};

struct VideoFrame {
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, texture row 0 (the bottom) first
    double time = 0.0;          // presentation time in seconds from the start
};

class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    Result<void> Open(const std::filesystem::path& path, const VideoLimits& limits);
    const VideoInfo& info() const { return videoInfo; }

    // The next frame into `frame` (its buffer is reused); false at the end of the stream.
    Result<bool> Next(VideoFrame& frame);
    // Back to the first frame.
    Result<void> Rewind();

private:
    struct State;
    Result<bool> Receive(VideoFrame& frame);
    void Convert(VideoFrame& frame);

    std::unique_ptr<State> state;
    VideoInfo videoInfo;
};

}  // namespace Engine
