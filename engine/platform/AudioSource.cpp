/*
 * Plays a clip once through the Audio service, scaled by the source's own volume, unless inactive
 * or disabled.
 */
#include "engine/platform/AudioSource.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Audio.h"

namespace Engine {

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    runtime().GetService<Audio>().PlayOneShot(oneShot, volume * volumeScale);
}

}  // namespace Engine
