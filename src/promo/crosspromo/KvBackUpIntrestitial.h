#pragma once
// A full-screen video screen for one promoted game: it slides in from below, plays the game's
// video with "Download <name> now!", counts down before its close button comes, shows an end
// screen when the video has finished, can be muted, reports a tap on the video, and slides out
// when closed. The screen object is reused and survives scene changes.

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/ui/Sprite.h"
#include "promo/config/BackupAdsInfo.h"

namespace Engine {
class Button;
class Canvas;
class Image;
class RectTransform;
class SceneObject;
class Text;
class VideoPlayer;
}  // namespace Engine

namespace KorvelSdk::CrossPromo {

class SimpleVideoPlayer;

class KvBackUpIntrestitial : public Engine::Component {
public:
    static constexpr const char* TAG = "BackupAdsCanvas";

    SimpleVideoPlayer* videoPlayer = nullptr;            // authored
    Engine::Button* closeButton = nullptr;               // authored
    Engine::Text* timerText = nullptr;                   // authored
    Engine::SceneObject* endScreen = nullptr;            // authored
    Engine::RectTransform* interstitialParent = nullptr;  // authored: the panel that slides
    Engine::Text* downloadText = nullptr;                // authored
    Engine::Button* muteButton = nullptr;                // authored
    Engine::Image* muteImage = nullptr;                  // authored
    Engine::Sprite soundOnIcon;                          // authored
    Engine::Sprite soundOffIcon;                         // authored
    std::function<void()> _closeCallback;
    float _delayBeforeShowingCloseButton = 5.0f;
    double _startTime = 0.0;
    bool _delayElapsed = false;
    std::function<void(bool)> _completeCallback;
    Engine::Canvas* _canvas = nullptr;
    BackupAdsInfo _info;

    // duration: seconds before the close button; -1 or less means the whole video.
    void PlayAd(const BackupAdsInfo& info, float duration, std::function<void(bool)> onComplete,
                std::function<void()> onClose, std::function<void()> onClicked);
    void ShowCanvas();
    void HideCanvas();
    void StartVideo();
    void AdjustDuration(Engine::VideoPlayer& player);
    void ActivateCloseButtonDelay();
    void DeactivateCloseButtonDelay();
    void OnVideoCompleted();
    void OnCloseButtonClicked();
    void OnMuteButtonClicked();
    void ToggleSound();
    void MakeSureAllCanvasAreBelowThisOne();
    Engine::Task<> AnimateShow();
    Engine::Task<> AnimateHide();
    Engine::Task<> Animate(glm::vec2 sourcePosition, glm::vec2 targetPosition, float duration);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float ScreenHeight() const;
    void StartAnimation(Engine::Task<> task);

    int completedId = 0;
    int preparedId = 0;
    // Until the video is prepared the countdown has no start: the close button stays hidden
    // (a video that fails shows it at once).
    bool waitingForVideo = false;
    int errorId = 0;
    Engine::TaskHandle animation;
};

}  // namespace KorvelSdk::CrossPromo
