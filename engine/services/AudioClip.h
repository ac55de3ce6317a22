#pragma once
// A short sound held decoded in memory, in the one format every output plays as is: 16-bit
// signed native-endian samples, stereo interleaved (left, right), 44.1 kHz.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace Engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr std::size_t kMaxFileBytes = 16u * 1024 * 1024;
    // After conversion; about six minutes. Keeps an 8 kHz 8-bit file from blowing up in memory.
    static constexpr std::size_t kMaxDecodedBytes = 64u * 1024 * 1024;

    // Decodes a RIFF WAVE file (PCM, float, IMA/MS ADPCM, A-law, mu-law; any rate and channel
    // count). A file whose sample data is cut short is refused rather than half played.
    static Result<std::shared_ptr<AudioClip>> FromWav(std::span<const uint8_t> bytes, std::string name);

    AudioClip(std::string name, std::vector<int16_t> samples);

    const std::string& name() const { return clipName; }
    std::size_t frameCount() const { return pcm.size() / kChannels; }
    double lengthSeconds() const { return static_cast<double>(frameCount()) / kSampleRate; }
    // Interleaved, frameCount() * kChannels values.
    std::span<const int16_t> samples() const { return pcm; }

private:
    std::string clipName;
    std::vector<int16_t> pcm;
};

}  // namespace Engine
