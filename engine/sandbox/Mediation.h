#pragma once
// The ad-mediation SDK, as a local stand-in: initialise with an app key, then load and show
// interstitials, show rewarded videos (loaded automatically after init and after each show, or on
// request) and put a banner at a position. Everything it has to say comes as events to its
// listeners, on the main thread, in later frames than the call that caused them.

#include <string>
#include <vector>

#include "engine/core/Service.h"
#include "engine/sandbox/AdTypes.h"

namespace Engine {
class Runtime;
}

namespace Engine::Sandbox {

class AdSandbox;

// Codes: 509 no ads to show (a show with nothing ready), 510 load failed (no fill, or a failure
// forced by the sandbox), 520 not initialised (a load before a successful Init), 526 show failed
// (forced by the sandbox), 1022 show failed because another full-screen ad is on screen.
struct MediationError {
    int code = 0;
    std::string description;
};

struct MediationPlacement {
    std::string placementName = "DefaultRewardedVideo";
    std::string rewardName = "Virtual Item";
    int rewardAmount = 1;
};

// The mediation SDK's events; a listener overrides the ones it handles.
class MediationListener {
public:
    virtual ~MediationListener() = default;

    virtual void RewardedVideoAdOpenedEvent() {}
    virtual void RewardedVideoAdClosedEvent() {}
    virtual void RewardedVideoOnAdAvailable() {}
    virtual void RewardedVideoOnAdUnavailable() {}
    virtual void RewardedVideoAdShowFailedEvent(const MediationError&) {}
    virtual void RewardedVideoAdRewardedEvent(const MediationPlacement&) {}
    virtual void RewardedVideoAdClickedEvent(const MediationPlacement&) {}
    virtual void RewardedVideoAvailabilityChanged(bool) {}
    virtual void RewardedVideoAdStarted() {}
    virtual void RewardedVideoAdEnded() {}
    virtual void InterstitialAdReadyEvent() {}
    virtual void InterstitialAdLoadFailedEvent(const MediationError&) {}
    virtual void InterstitialAdOpenedEvent() {}
    virtual void InterstitialAdClickedEvent() {}
    virtual void InterstitialAdShowSucceededEvent() {}
    virtual void InterstitialAdShowFailedEvent(const MediationError&) {}
    virtual void InterstitialAdClosedEvent() {}
    virtual void BannerAdLoadedEvent() {}
    virtual void BannerAdLoadFailedEvent(const MediationError&) {}
    virtual void BannerAdClickedEvent() {}
    virtual void BannerAdScreenPresentedEvent() {}
    virtual void BannerAdScreenDismissedEvent() {}
    virtual void BannerAdLeftApplicationEvent() {}
};

// The mediation SDK's banner positions.
enum class MediationBannerPosition { Top = 1, Bottom = 2 };

class Mediation : public Service {
public:
    explicit Mediation(Runtime& runtime);

    static std::string PluginVersion();
    // Logs what the integration has (the sandbox has everything).
    void ValidateIntegration();
    // An empty app key fails the initialisation (logged); loads then fail with code 520. A key
    // initialises at once and starts loading a rewarded video. A failed load is not retried: the
    // app asks again with LoadRewardedVideo.
    void Init(const std::string& appKey);
    bool initialized() const { return isInitialized; }

    // Loaded or load-failed event after the latency; the strip sits at the top for 1, at the bottom
    // for 2 (anything else is logged and taken as the bottom).
    void LoadBanner(AdSize size, int position);
    void DestroyBanner();

    // Ready or load-failed event after the latency. A load while one is loading is ignored.
    void LoadInterstitial();
    bool IsInterstitialReady() const { return interstitialReady; }
    // Opened and show-succeeded, then closed when the close control is used; show-failed when no
    // interstitial is ready, another ad is up, or a failure is forced. A shown interstitial is used.
    void ShowInterstitial();

    bool IsRewardedVideoAvailable() const { return rewardedAvailable; }
    // Availability false, opened and started; rewarded and ended when the countdown is over; closed
    // a frame after the close, then the next video loads. Show failed when no video is available,
    // another ad is up or a failure is forced (the video is used then too, and the next one loads).
    void ShowRewardedVideo();
    void LoadRewardedVideo();

    // Listeners are called in the order they were added; one may remove itself while called.
    void AddListener(MediationListener& listener);
    void RemoveListener(MediationListener& listener);

private:
    template <typename Call>
    void Raise(Call call);
    void SetRewardedAvailable(bool available);

    Runtime& runtime;
    AdSandbox& sandbox;
    std::vector<MediationListener*> listeners;
    std::string appKey;
    bool isInitialized = false;
    bool interstitialLoading = false;
    bool interstitialReady = false;
    bool rewardedLoading = false;
    bool rewardedAvailable = false;
    int bannerGeneration = 0;  // a banner load completes only if no load or destroy came after it
};

}  // namespace Engine::Sandbox
