/*
 * Looks the audio source up once at start; a click stays silent while either source or clip is
 * missing.
 */
#include "core/SoundController.h"

#include "engine/core/SceneObject.h"
#include "engine/services/AudioSource.h"

namespace Main::Controller {

void SoundController::Start() { audioSource = gameObject().GetComponent<Engine::AudioSource>(); }

void SoundController::PlayClickSound() {
    if (audioSource && clickSound) audioSource->PlayOneShot(clickSound);
}

}  // namespace Main::Controller
