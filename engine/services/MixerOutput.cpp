#include "engine/services/MixerOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"

namespace Engine {

namespace {

constexpr int kChunkFrames = 1024;  // about 23 ms of latency

// Brings up SDL audio and the mixer on whatever driver SDL picks; on failure leaves both down.
Result<void> OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return MakeError(SDL_GetError());
    // No format changes allowed: chunks hold raw clip samples, so the mixer must run in the clips'
    // format; SDL converts for a device that wants another rate (48 kHz is common).
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, AudioClip::kChannels, kChunkFrames, nullptr, 0) !=
        0) {
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return MakeError(why);
    }
    return {};
}

std::string CurrentDriver() {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "unknown";
}

}  // namespace

Result<std::unique_ptr<MixerOutput>> MixerOutput::Open() {
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) return MakeError("audio: the mixer is already open");

    auto opened = OpenMixer();
    bool fellBack = false;
    if (!opened) {
        const std::string deviceError = opened.error().message;
        // Environment variables beat hints of normal priority, hence the override; the caller's
        // choice is put back afterwards so that a later Open tries the real device again.
        const char* previous = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        opened = OpenMixer();
        if (saved) {
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, saved->c_str(), SDL_HINT_OVERRIDE);
        } else {
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        }
        if (!opened) {
            return MakeError("audio: no sound device (" + deviceError + ") and no dummy driver (" +
                             opened.error().message + ")");
        }
        Log::Info("Audio: no sound device ({}); playing into SDL's dummy driver", deviceError);
        fellBack = true;
    }
    Mix_AllocateChannels(kChannels);
    auto output = std::unique_ptr<MixerOutput>(new MixerOutput(CurrentDriver(), fellBack));
    if (!fellBack) Log::Info("Audio: playing through SDL driver '{}'", output->driverName);
    return output;
}

MixerOutput::MixerOutput(std::string driver, bool fellBack)
    : driverName(std::move(driver)),
      about("SDL_mixer on " + driverName + (fellBack ? " (no sound device)" : "")),
      fellBack(fellBack) {}

MixerOutput::~MixerOutput() {
    Mix_HaltChannel(-1);
    for (auto& [clip, cached] : chunks) Mix_FreeChunk(cached.chunk);
    chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The last SDL user also ends what SDL keeps for the whole process (its D-Bus connections).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void MixerOutput::Play(const std::shared_ptr<AudioClip>& clip, float volume) {
    ReleaseFinished();
    if (!clip || !(volume > 0.0f)) return;  // an inaudible play should not take a channel
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;

    const int channel = PickChannel();
    if (Mix_Playing(channel)) Mix_HaltChannel(channel);
    startOrder[channel] = ++playsStarted;
    Mix_Volume(channel, static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, chunk, 0) == -1) {
        Log::Error("Audio: cannot play '{}': {}", clip->name(), Mix_GetError());
    }
}

// Mix_GroupOldest goes by millisecond start times and, on a tie, picks the later channel, so in
// a quick burst it would cut the newest sound; our own start counter keeps the order exact.
int MixerOutput::PickChannel() const {
    int oldest = 0;
    for (int channel = 0; channel < kChannels; ++channel) {
        if (!Mix_Playing(channel)) return channel;
        if (startOrder[channel] < startOrder[oldest]) oldest = channel;
    }
    return oldest;
}

Mix_Chunk* MixerOutput::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    const std::weak_ptr<const AudioClip> key = clip;
    if (auto found = chunks.find(key); found != chunks.end()) return found->second.chunk;

    const auto source = clip->samples();
    if (source.empty()) return nullptr;
    CachedChunk cached{std::vector<int16_t>(source.begin(), source.end()), nullptr};
    cached.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(cached.samples.data()),
                                     static_cast<Uint32>(cached.samples.size() * sizeof(int16_t)));
    if (!cached.chunk) {
        Log::Error("Audio: cannot prepare '{}': {}", clip->name(), Mix_GetError());
        return nullptr;
    }
    // Moving the vector keeps its buffer, which the chunk points into.
    return chunks.emplace(key, std::move(cached)).first->second.chunk;
}

void MixerOutput::ReleaseFinished() {
    for (auto it = chunks.begin(); it != chunks.end();) {
        if (it->first.expired() && !IsPlaying(it->second.chunk)) {
            Mix_FreeChunk(it->second.chunk);
            it = chunks.erase(it);
        } else {
            ++it;
        }
    }
}

bool MixerOutput::IsPlaying(const Mix_Chunk* chunk) {
    for (int channel = 0; channel < kChannels; ++channel) {
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) return true;
    }
    return false;
}

}  // namespace Engine
