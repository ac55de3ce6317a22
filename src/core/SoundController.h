#pragma once
// Plays the buttons' click sound.

#include <memory>

#include "engine/core/Component.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace Main::Controller {

class SoundController : public Engine::Component {
public:
    std::shared_ptr<Engine::AudioClip> clickSound;  // wired by the scene design
    Engine::AudioSource* audioSource = nullptr;     // the source on this object, taken at start

    // One shot; clicks in quick succession overlap.
    void PlayClickSound();

protected:
    void Start() override;
};

}  // namespace Main::Controller
