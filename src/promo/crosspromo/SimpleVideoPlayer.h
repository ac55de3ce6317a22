#pragma once
// The video view of the backup interstitial: a video player drawing into a texture that an image
// shows, a tap target over it, and a sound switch. Wired by the screen design.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/HandlerList.h"

namespace Engine {
class Button;
class Image;
class Texture;
class VideoPlayer;
}  // namespace Engine

namespace KorvelSdk::CrossPromo {

// A video bundled with the app, by resource name ("promo/videos/pixelfarm.mp4").
struct VideoClip {
    std::string resource;
};

class SimpleVideoPlayer : public Engine::Component {
public:
    Engine::VideoPlayer* videoPlayer = nullptr;       // authored
    Engine::Image* image = nullptr;                   // authored: shows renderTexture
    Engine::Button* tapArea = nullptr;                // authored: a tap on the video
    std::shared_ptr<Engine::Texture> renderTexture;   // the player's target
    std::function<void()> clickCallback;

    Engine::HandlerList<> videoCompleted;
    Engine::HandlerList<Engine::VideoPlayer&> videoPrepared;

    bool SoundEnabled() const;
    void SetSoundEnabled(bool value);

    // The player's source becomes the address `path`, then it prepares; it plays once prepared.
    void PlayVideo(const std::string& path);
    // The same for a bundled video.
    void PlayVideo(const VideoClip& clip);
    void SetVideoClickedCallback(std::function<void()> onClicked) { clickCallback = std::move(onClicked); }
    // Sound on becomes off and off becomes on.
    void ToggleSound();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace KorvelSdk::CrossPromo
