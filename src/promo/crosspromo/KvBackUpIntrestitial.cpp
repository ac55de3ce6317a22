/*
 * Runs one promoted video from slide-in to slide-out. PlayAd stores the ad and its callbacks, then
 * ShowCanvas starts the video and the slide together. The countdown waits for the player: the
 * prepared event fixes its length and start, Update counts it down, and a playback error ends it
 * early. Closing hands out the callbacks and slides the panel away, after which the object is
 * deactivated for the next PlayAd. The flags waitingForVideo and _delayElapsed decide whether
 * Update has anything to do.
 */
#include "promo/crosspromo/KvBackUpIntrestitial.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/services/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "promo/crosspromo/SimpleVideoPlayer.h"

namespace KorvelSdk::CrossPromo {

namespace {

constexpr float kSlideSeconds = 0.2f;

}  // namespace

void KvBackUpIntrestitial::Awake() {
    _canvas = gameObject().GetComponent<Engine::Canvas>();
    if (!transform().parent()) runtime().DontDestroyOnLoad(gameObject());
}

void KvBackUpIntrestitial::OnEnable() {
    MakeSureAllCanvasAreBelowThisOne();
    if (closeButton) closeButton->onClick.AddListener([this] { OnCloseButtonClicked(); });
    if (muteButton) muteButton->onClick.AddListener([this] { OnMuteButtonClicked(); });
}

// Clears all listeners of both buttons, not just the ones added in OnEnable, so that enabling
// again does not make one tap count twice.
void KvBackUpIntrestitial::OnDisable() {
    if (closeButton) closeButton->onClick.RemoveAllListeners();
    if (muteButton) muteButton->onClick.RemoveAllListeners();
}

void KvBackUpIntrestitial::MakeSureAllCanvasAreBelowThisOne() {
    if (!_canvas) return;
    for (Engine::Canvas* other : runtime().FindObjectsOfType<Engine::Canvas>(true)) {
        if (other != _canvas && other->sortingOrder >= _canvas->sortingOrder) --other->sortingOrder;
    }
}

void KvBackUpIntrestitial::PlayAd(const BackupAdsInfo& info, float duration, std::function<void(bool)> onComplete,
                                  std::function<void()> onClose, std::function<void()> onClicked) {
    _info = info;
    _completeCallback = std::move(onComplete);
    _closeCallback = std::move(onClose);
    if (videoPlayer) {
        // Subscribed once however often the screen is reused.
        videoPlayer->videoCompleted.Remove(completedId);
        videoPlayer->videoPrepared.Remove(preparedId);
        completedId = videoPlayer->videoCompleted.Add([this] { OnVideoCompleted(); });
        preparedId = videoPlayer->videoPrepared.Add([this](Engine::VideoPlayer& player) { AdjustDuration(player); });
        videoPlayer->SetVideoClickedCallback(std::move(onClicked));
    }
    if (downloadText) downloadText->text = "Download " + info.gameName + " now!";
    // Must be set before ShowCanvas starts the video, because AdjustDuration reads it when the
    // player is prepared.
    _delayBeforeShowingCloseButton = duration;
    ShowCanvas();
}

void KvBackUpIntrestitial::ShowCanvas() {
    if (endScreen) endScreen->SetActive(false);
    gameObject().SetActive(true);
    StartVideo();
    StartAnimation(AnimateShow());
}

void KvBackUpIntrestitial::HideCanvas() { StartAnimation(AnimateHide()); }

void KvBackUpIntrestitial::StartAnimation(Engine::Task<> task) {
    // A slide still running is stopped first. Otherwise two tasks would move the same panel, and
    // an old AnimateHide would deactivate a screen that has just been shown again.
    animation.Stop();
    animation = StartTask(std::move(task));
}

void KvBackUpIntrestitial::StartVideo() {
    waitingForVideo = false;
    if (!videoPlayer) return;
    const bool hasVideo = !_info.videoClip.empty() || !_info.videoUrl.empty();
    if (!hasVideo) return;  // nothing plays; the close button stays as it was
    if (Engine::VideoPlayer* player = videoPlayer->videoPlayer) {
        player->errorReceived.Remove(errorId);
        errorId = player->errorReceived.Add([this](Engine::VideoPlayer&, const std::string& message) {
            Engine::Log::Error("{}: the video cannot be played: {}", TAG, message);
            // Nothing to wait for: the user may leave at once.
            waitingForVideo = false;
            DeactivateCloseButtonDelay();
        });
    }
    // Set before PlayVideo, so that a prepared or error event that clears it cannot be overwritten
    // afterwards.
    waitingForVideo = true;
    if (closeButton) closeButton->gameObject().SetActive(false);
    if (timerText) timerText->text.clear();
    // The clip wins when the ad has both a clip and a URL.
    if (!_info.videoClip.empty()) {
        videoPlayer->PlayVideo(VideoClip{_info.videoClip});
    } else {
        videoPlayer->PlayVideo(_info.videoUrl);
    }
}

void KvBackUpIntrestitial::AdjustDuration(Engine::VideoPlayer& player) {
    const auto length = float(player.length());
    // The delay never exceeds the video. For a 30-second video a delay of 5 stays 5 and -1 becomes
    // 30; for a 3-second video 5 becomes 3.
    if (_delayBeforeShowingCloseButton <= -1.0f || length < _delayBeforeShowingCloseButton) {
        _delayBeforeShowingCloseButton = length;
    }
    waitingForVideo = false;
    ActivateCloseButtonDelay();
}

void KvBackUpIntrestitial::ActivateCloseButtonDelay() {
    _delayElapsed = false;
    // The countdown runs from the moment the video is prepared, so loading time does not count
    // towards the delay.
    _startTime = time().time;
    if (timerText) timerText->text = std::to_string(std::lround(_delayBeforeShowingCloseButton));
    if (closeButton) closeButton->gameObject().SetActive(false);
}

void KvBackUpIntrestitial::DeactivateCloseButtonDelay() {
    _delayElapsed = true;
    if (timerText) timerText->text.clear();
    if (closeButton) closeButton->gameObject().SetActive(true);
}

void KvBackUpIntrestitial::Update() {
    if (_delayElapsed || waitingForVideo) return;
    const double remaining = double(_delayBeforeShowingCloseButton) - (time().time - _startTime);
    if (remaining <= Engine::kTimeSlack) {
        DeactivateCloseButtonDelay();
        return;
    }
    // Rounds up, so 4.2 seconds left reads 5 and the text does not reach 0 while the button is
    // hidden. Taking off the slack keeps a remainder a hair above 3 from reading 4.
    if (timerText) timerText->text = std::to_string(long(std::ceil(remaining - Engine::kTimeSlack)));
}

void KvBackUpIntrestitial::OnVideoCompleted() {
    if (endScreen) endScreen->SetActive(true);
}

void KvBackUpIntrestitial::OnCloseButtonClicked() {
    // Each callback is taken out of its field before it is called, so another tap during the
    // slide-out does not report the same ad twice.
    if (auto complete = std::exchange(_completeCallback, nullptr)) complete(true);
    if (auto close = std::exchange(_closeCallback, nullptr)) close();
    HideCanvas();
}

void KvBackUpIntrestitial::OnMuteButtonClicked() { ToggleSound(); }

void KvBackUpIntrestitial::ToggleSound() {
    if (!videoPlayer) return;
    videoPlayer->ToggleSound();
    // Read after the toggle, so the icon shows the new state.
    if (muteImage) muteImage->sprite = videoPlayer->SoundEnabled() ? soundOnIcon : soundOffIcon;
}

// The distance that puts the panel just below the view: the canvas height, or the screen height
// when there is no canvas.
float KvBackUpIntrestitial::ScreenHeight() const {
    if (_canvas) return _canvas->rect().height;
    return float(runtime().screen().height);
}

Engine::Task<> KvBackUpIntrestitial::AnimateShow() {
    co_await Animate({0.0f, -ScreenHeight()}, {0.0f, 0.0f}, kSlideSeconds);
}

Engine::Task<> KvBackUpIntrestitial::AnimateHide() {
    co_await Animate({0.0f, 0.0f}, {0.0f, -ScreenHeight()}, kSlideSeconds);
    // Reached only when the slide has run to its end; a slide stopped by StartAnimation leaves the
    // object active.
    gameObject().SetActive(false);
}

// Moves the panel linearly, one step per frame. With a height of 1000, a duration of 0.2 and
// frames of 0.05 seconds, showing takes y from -1000 through -750, -500 and -250 to 0. The clamp
// keeps a long frame from overshooting.
Engine::Task<> KvBackUpIntrestitial::Animate(glm::vec2 sourcePosition, glm::vec2 targetPosition, float duration) {
    float elapsed = 0.0f;
    if (interstitialParent) interstitialParent->anchoredPosition = sourcePosition;
    while (elapsed < duration) {
        co_await Engine::NextFrame();
        elapsed += time().deltaTime;
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        if (interstitialParent) interstitialParent->anchoredPosition = sourcePosition + (targetPosition - sourcePosition) * t;
    }
    // Sets the exact end position, also when a duration of zero skips the loop.
    if (interstitialParent) interstitialParent->anchoredPosition = targetPosition;
}

}  // namespace KorvelSdk::CrossPromo
