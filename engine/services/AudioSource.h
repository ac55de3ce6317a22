#pragma once
// Plays sounds on behalf of a scene object through the runtime's Audio service. Like a disabled
// behaviour, a source that is disabled or on an inactive object stays quiet.

#include <memory>

#include "engine/core/Component.h"
#include "engine/services/AudioClip.h"

namespace Engine {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;

    // Plays the given clip once at volume * volumeScale, overlapping earlier plays.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
};

}  // namespace Engine
