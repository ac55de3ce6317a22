// Any bytes as a video file: the decoder opens it or refuses it, and every frame it hands out has
// the size it announced, within the limits.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/VideoDecoder.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The decoder reads files only; one file per process, rewritten for each input.
const std::filesystem::path& InputFile() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("dorvane-video-fuzz-" + std::to_string(getpid()) + ".mp4");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(InputFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    Engine::VideoLimits limits;
    limits.maxWidth = 640;
    limits.maxHeight = 640;
    Engine::VideoDecoder decoder;
    if (!decoder.Open(InputFile(), limits)) return 0;
    const Engine::VideoInfo& info = decoder.info();
    if (info.width <= 0 || info.height <= 0 || info.width > 640 || info.height > 640) Fail("size out of limits");
    Engine::VideoFrame frame;
    for (int n = 0; n < 64; ++n) {
        auto next = decoder.Next(frame);
        if (!next || !*next) break;
        if (frame.rgba.size() != size_t(info.width) * size_t(info.height) * 4) Fail("frame of another size");
        if (!(frame.time >= 0.0)) Fail("negative frame time");
    }
    return 0;
}
