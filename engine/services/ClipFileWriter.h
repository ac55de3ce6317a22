#pragma once
// Writes one video file with FFmpeg: an MP4 with H.264 (libx264, or the mpeg4 encoder where this
// FFmpeg has no libx264) in yuv420p, or an animated GIF of palette frames that loops forever.
// The file is written exactly at the path given; a writer destroyed before Finish leaves an
// unfinished file there for the caller to remove. Not thread-safe: one thread uses one writer.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Result.h"

namespace Engine {

class ClipFileWriter {
public:
    enum class Kind { Mp4, Gif };

    // MP4 drops an odd last column or row (the encoder needs even sizes). Without `useX264` an
    // MP4 takes the mpeg4 encoder, as it does where libx264 is missing.
    static Result<std::unique_ptr<ClipFileWriter>> Open(Kind kind, const std::filesystem::path& path, int width,
                                                        int height, int frameRate, bool useX264 = true);
    ~ClipFileWriter();
    ClipFileWriter(const ClipFileWriter&) = delete;
    ClipFileWriter& operator=(const ClipFileWriter&) = delete;

    // MP4: one RGBA8 frame of the size opened, top row first.
    Result<void> WriteRgba(const uint8_t* rgba);
    // GIF: one frame of palette indices, top row first, and its 0xAARRGGBB palette.
    Result<void> WriteIndexed(const uint8_t* indices, const std::array<uint32_t, 256>& palette);
    // Drains the encoder and closes the file.
    Result<void> Finish();

    // The encoder in use: "libx264", "mpeg4" or "gif".
    const std::string& codecName() const { return codec; }

private:
    struct State;
    ClipFileWriter();
    Result<void> Send(bool flush);

    std::unique_ptr<State> state;
    std::string codec;
};

}  // namespace Engine
