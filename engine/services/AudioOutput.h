#pragma once
// Where the Audio service sends one-shot plays: the sound device, or nowhere.

#include <memory>
#include <string_view>

#include "engine/services/AudioClip.h"

namespace Engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts the clip once, overlapping whatever already plays. volume is 0..1.
    virtual void Play(const std::shared_ptr<AudioClip>& clip, float volume) = 0;
    virtual std::string_view description() const = 0;
};

}  // namespace Engine
