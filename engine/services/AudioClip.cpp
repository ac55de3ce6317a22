/*
 * Turns the bytes of a WAV file into a clip of 16-bit samples at one fixed rate and channel count.
 * FromWav checks the size and the data chunk first, lets SDL decode, then converts the result if
 * its format differs. Each failure is returned as an error that names the sound.
 */
#include "engine/services/AudioClip.h"

#include <SDL.h>

#include <cstring>

namespace Engine {

namespace {

// Assembles a little-endian value byte by byte, whatever the machine's own order: 10 02 00 00 in
// hex gives 528. The caller must make sure that four bytes are there.
uint32_t ReadU32(std::span<const uint8_t> bytes, std::size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

bool IsTag(std::span<const uint8_t> bytes, std::size_t at, const char* tag) {
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// SDL accepts a data chunk cut short and plays what is there; a cut file is a broken download or
// a bad write, so it is refused here. Anything else that is wrong is left for SDL to report.
Result<void> CheckDataChunkComplete(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || !IsTag(bytes, 0, "RIFF") || !IsTag(bytes, 8, "WAVE")) {
        return MakeError("not a RIFF WAVE file");
    }
    std::size_t at = 12;
    // The subtraction is unsigned, so at must never pass the size, or it would wrap to a huge
    // number.
    while (bytes.size() - at >= 8) {
        const std::size_t length = ReadU32(bytes, at + 4);
        const std::size_t available = bytes.size() - at - 8;
        if (IsTag(bytes, at, "data")) {
            if (length > available) {
                return MakeError("sample data cut short (" + std::to_string(available) + " of " +
                                 std::to_string(length) + " bytes)");
            }
            return {};
        }
        if (length > available) break;
        // A chunk of 5 bytes advances by 8 + 5 + 1 = 14. If the last chunk lacks its padding byte,
        // this lands one past the end, which the next line catches.
        at += 8 + length + (length & 1);  // chunks are padded to even sizes
        if (at > bytes.size()) break;
    }
    return {};
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : clipName(std::move(name)), pcm(std::move(samples)) {
    // With two channels, for example, 7 samples become 6.
    pcm.resize(pcm.size() / kChannels * kChannels);  // whole frames only
}

Result<std::shared_ptr<AudioClip>> AudioClip::FromWav(std::span<const uint8_t> bytes, std::string name) {
    auto fail = [&](const std::string& why) { return MakeError("sound '" + name + "': " + why); };
    if (bytes.empty()) return fail("no data");
    if (bytes.size() > kMaxFileBytes) {
        return fail("file too large (" + std::to_string(bytes.size()) + " bytes, at most " +
                    std::to_string(kMaxFileBytes) + ")");
    }
    if (auto complete = CheckDataChunkComplete(bytes); !complete) return fail(complete.error().message);

    // The stream reads straight from the caller's bytes without copying them.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return fail(SDL_GetError());
    SDL_AudioSpec wavFormat{};
    Uint8* decoded = nullptr;
    Uint32 decodedBytes = 0;
    // The argument 1 makes SDL close the stream, on failure too. The decoded buffer is freed by
    // its owner below on every return.
    if (!SDL_LoadWAV_RW(stream, 1, &wavFormat, &decoded, &decodedBytes)) return fail(SDL_GetError());
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(decoded, &SDL_FreeWAV);

    const std::size_t frameBytes = std::size_t(SDL_AUDIO_BITSIZE(wavFormat.format) / 8) * wavFormat.channels;
    // Drops a trailing partial frame: with 4-byte frames, 10 bytes become 8. The test also avoids
    // dividing by zero.
    const std::size_t sourceBytes = frameBytes ? decodedBytes / frameBytes * frameBytes : 0;
    if (sourceBytes == 0) return fail("no samples");

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, kChannels,
                          kSampleRate) < 0) {
        return fail(std::string("cannot convert: ") + SDL_GetError());
    }
    // Estimates the converted size up front, so an overlong sound is refused before the work
    // buffer is allocated.
    const double convertedBytes = cvt.needed ? sourceBytes * cvt.len_ratio : double(sourceBytes);
    if (convertedBytes > double(kMaxDecodedBytes)) {
        return fail("too long (" + std::to_string(static_cast<std::size_t>(convertedBytes)) +
                    " bytes decoded, at most " + std::to_string(kMaxDecodedBytes) + ")");
    }

    // The conversion runs in place and needs len_mult times the input as scratch room.
    const std::size_t workBytes = sourceBytes * (cvt.needed ? std::size_t(cvt.len_mult) : 1);
    // Rounds up to whole samples, so 7 bytes get 4 samples; a vector of int16_t also gives the
    // result its alignment.
    std::vector<int16_t> samples((workBytes + sizeof(int16_t) - 1) / sizeof(int16_t));
    std::memcpy(samples.data(), decoded, sourceBytes);
    std::size_t resultBytes = sourceBytes;
    if (cvt.needed) {
        cvt.buf = reinterpret_cast<Uint8*>(samples.data());
        cvt.len = static_cast<int>(sourceBytes);
        if (SDL_ConvertAudio(&cvt) < 0) return fail(std::string("cannot convert: ") + SDL_GetError());
        // len_cvt is the size actually produced; the rest of the buffer was scratch room and is
        // cut off below.
        resultBytes = static_cast<std::size_t>(cvt.len_cvt);
    }
    samples.resize(resultBytes / sizeof(int16_t));
    samples.shrink_to_fit();
    // Conversion can leave less than one frame of a very short sound.
    if (samples.size() < kChannels) return fail("no samples");
    return std::make_shared<AudioClip>(std::move(name), std::move(samples));
}

}  // namespace Engine
