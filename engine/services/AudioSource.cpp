/*
 * Forwards a one-shot to the Audio service with both volumes multiplied, or drops it while the
 * component is inactive.
 */
#include "engine/services/AudioSource.h"

#include "engine/core/Runtime.h"
#include "engine/services/Audio.h"

namespace Engine {

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    runtime().GetService<Audio>().PlayOneShot(oneShot, volume * volumeScale);
}

}  // namespace Engine
