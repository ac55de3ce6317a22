/*
 * Forwards one-shot sounds to a replaceable output, which is never null because both the
 * constructor and SetOutput fall back to silence.
 */
#include "engine/services/Audio.h"

#include <algorithm>

#include "engine/services/SilentOutput.h"

namespace Engine {

Audio::Audio(Runtime&) : current(std::make_unique<SilentOutput>()) {}

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
    current = output ? std::move(output) : std::make_unique<SilentOutput>();
}

void Audio::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) {
    if (!clip) return;
    // std::min alone would let NaN through; the comparison turns it into 0.
    current->Play(clip, volume > 0.0f ? std::min(volume, 1.0f) : 0.0f);
}

}  // namespace Engine
