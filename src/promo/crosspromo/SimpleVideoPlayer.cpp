/*
 * Plays a video by path or bundled resource into a texture shown by an image, and passes on its
 * events. Awake connects player, texture, image and tap area; PlayVideo then sets the source and
 * prepares, and the player starts by itself. Preparation and the end of the video reach listeners
 * through videoPrepared and videoCompleted.
 */
#include "promo/crosspromo/SimpleVideoPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Texture.h"
#include "engine/services/Platform.h"
#include "engine/services/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace KorvelSdk::CrossPromo {

void SimpleVideoPlayer::Awake() {
    if (!videoPlayer) {
        Engine::Log::Error("SimpleVideoPlayer {} has no video player", gameObject().name);
        return;
    }
    if (!renderTexture) renderTexture = std::make_shared<Engine::Texture>();
    renderTexture->filterMode = Engine::FilterMode::Bilinear;
    videoPlayer->targetTexture = renderTexture;
    // PlayVideo only calls Prepare, so without this the video would never start.
    videoPlayer->playOnPrepare = true;
    if (image) image->sprite = Engine::Sprite::Whole(renderTexture);
    videoPlayer->prepareCompleted.Add([this](Engine::VideoPlayer& player) {
        if (image) {
            image->sprite = Engine::Sprite::Whole(renderTexture);
            image->color = Engine::Color::White();
        }
        // Raised after the image is set, so listeners find the picture already in place.
        videoPrepared.Raise(player);
    });
    videoPlayer->loopPointReached.Add([this](Engine::VideoPlayer&) { videoCompleted.Raise(); });
    if (tapArea) {
        tapArea->onClick.AddListener([this] {
            // The callback is looked up at the tap, so it may be set or replaced after Awake; an
            // empty one is skipped.
            if (clickCallback) clickCallback();
        });
    }
}

void SimpleVideoPlayer::OnDestroy() {
    if (tapArea) tapArea->onClick.RemoveAllListeners();
}

bool SimpleVideoPlayer::SoundEnabled() const { return videoPlayer && videoPlayer->soundEnabled(); }

void SimpleVideoPlayer::SetSoundEnabled(bool value) {
    if (!videoPlayer) return;
    videoPlayer->audioOutputMode =
        value ? Engine::VideoPlayer::AudioOutputMode::Direct : Engine::VideoPlayer::AudioOutputMode::None;
}

// Without a player the sound counts as off and the setter returns early, so nothing happens.
void SimpleVideoPlayer::ToggleSound() { SetSoundEnabled(!SoundEnabled()); }

void SimpleVideoPlayer::PlayVideo(const std::string& path) {
    if (!videoPlayer) return;
    videoPlayer->url = path;
    videoPlayer->Prepare();
}

void SimpleVideoPlayer::PlayVideo(const VideoClip& clip) {
    if (!videoPlayer) return;
    // The resource name becomes a file path for the overload above; if that fails, the player
    // keeps its present source.
    auto resolved = runtime().GetService<Engine::Platform>().resources().ResolvePath(clip.resource);
    if (!resolved) {
        Engine::Log::Error("no bundled video {}: {}", clip.resource, resolved.error().message);
        return;
    }
    PlayVideo(resolved->string());
}

}  // namespace KorvelSdk::CrossPromo
