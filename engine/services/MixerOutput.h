#pragma once
// The sound device through SDL_mixer. Each play takes a free mixer channel, so quick repeated
// plays overlap; when every channel is busy, the oldest sound is cut for the new one.
//
// SDL_mixer's state is per process, so at most one MixerOutput may be open at a time.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/services/AudioOutput.h"

struct Mix_Chunk;

namespace Engine {

class MixerOutput : public AudioOutput {
public:
    static constexpr int kChannels = 16;

    // Opens the default device. Without a usable device (no sound card, no sound server) it falls
    // back once to SDL's dummy driver, which plays in real time into nothing, so timing-dependent
    // behaviour stays the same on headless machines.
    static Result<std::unique_ptr<MixerOutput>> Open();
    ~MixerOutput() override;
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    void Play(const std::shared_ptr<AudioClip>& clip, float volume) override;
    std::string_view description() const override { return about; }

    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& driver() const { return driverName; }
    // Whether Open found no usable device and took the dummy driver instead.
    bool fellBackToDummy() const { return fellBack; }
    // Clips whose mixer data is still held (their clip alive, or their sound still playing).
    std::size_t cachedClipCount() const { return chunks.size(); }

private:
    // The mixer reads the samples from the audio thread while a sound plays, so they are copied
    // into memory the output owns: a clip may go while its last play is still sounding.
    struct CachedChunk {
        std::vector<int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };
    using ChunkMap = std::map<std::weak_ptr<const AudioClip>, CachedChunk, std::owner_less<>>;

    MixerOutput(std::string driver, bool fellBack);
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
    int PickChannel() const;
    void ReleaseFinished();
    static bool IsPlaying(const Mix_Chunk* chunk);

    // Keyed by the clip's ownership, which a freed clip's address being reused cannot confuse.
    ChunkMap chunks;
    std::array<uint64_t, kChannels> startOrder{};  // per channel, the count of its latest play
    uint64_t playsStarted = 0;
    std::string driverName;
    std::string about;
    bool fellBack;
};

}  // namespace Engine
