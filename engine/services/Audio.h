#pragma once
// The runtime's sound: one-shot plays go to the current output. Until the app sets a device
// output, that is a SilentOutput, so tests and headless runs are silent with no set-up.

#include <memory>

#include "engine/core/Service.h"
#include "engine/services/AudioClip.h"
#include "engine/services/AudioOutput.h"

namespace Engine {

class Runtime;

class Audio : public Service {
public:
    explicit Audio(Runtime& runtime);

    // Null goes back to a fresh SilentOutput.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& output() const { return *current; }

    // Plays the clip once, overlapping earlier plays. A null clip plays nothing; the volume is
    // clamped to 0..1 (NaN counts as 0).
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume = 1.0f);

private:
    std::unique_ptr<AudioOutput> current;
};

}  // namespace Engine
