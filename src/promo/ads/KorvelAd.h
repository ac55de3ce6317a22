#pragma once
// Decides which ad a screen gets. It sits above the two ad sources, the ad network's adapter
// (AdmobManager) and the mediation SDK, shows the banner once set up, keeps interstitials loaded,
// and runs each interstitial or rewarded request as one flow that ends with a result for the
// caller's callback:
//
//   - the call returns at once;
//   - while a flow of the same kind runs, the call shows nothing and its callback never runs;
//   - otherwise the callback, when given, runs exactly once on the main thread: from within the
//     call when nothing has to be waited for, or later from an ad's event.
//
// When no network interstitial can be shown, the house interstitial (KvIntrestitialTemplate) is
// shown instead, if the configuration switches it on.

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Service.h"
#include "engine/sandbox/Mediation.h"

namespace Engine {
class Runtime;
class SceneObject;
}  // namespace Engine

namespace KorvelSdk {

class KvCrossPromoAssetRoot;

class KorvelAd : public Engine::Component, public Engine::Sandbox::MediationListener {
public:
    using Callback = std::function<void(bool)>;
    // The house interstitial: builds it and returns its root, or nullptr when it has nothing to
    // show. Once up, it ends the flow by calling OnCloseKvIntrestitial.
    using HouseTemplate = std::function<Engine::SceneObject*(Engine::Runtime&)>;
    using AfterInterstitialFunction = std::function<void()>;  // nothing uses it

    // --- the instance and the screens' gate ---

    // The first orchestrator of the runtime; nullptr when none lives.
    static KorvelAd* Instance(Engine::Runtime& runtime);
    // When the last network interstitial was shown, on the app clock; shared by every orchestrator
    // of the runtime. 0 at start, -1000 after Setup().
    static double& lastInterstitial(Engine::Runtime& runtime);
    static bool& triggeredAdReady(Engine::Runtime& runtime);  // nothing reads it

    // A screen's ad gate: the orchestrator's timed or forced interstitial flow, or, in a scene
    // without an orchestrator, the callback at once with false (nothing could be shown).
    enum class Gate { Timer, Forced };
    static void Pass(Engine::Runtime& runtime, Gate gate, Callback onComplete = {});

    // --- authored values and the flows' state ---

    int32_t triggeredAdRetryCounter = 0;  // nothing reads it
    bool testMode = false;                // authored: no ad is shown, every flow ends with true
    int32_t baanerPosition = int32_t(Engine::Sandbox::MediationBannerPosition::Bottom);  // authored
    int32_t baanerPositionadmob = 1;             // authored; the ad network's Bottom
    Engine::SceneObject* bannerImage = nullptr;  // authored: backdrop while a banner is up
    Engine::SceneObject* adLoader = nullptr;     // authored: overlay while a flow runs
    HouseTemplate KvIntrestitialTemplate;        // authored
    int32_t ReloadTime = 40;                     // seconds between network interstitials
    bool isLoadingISIntrestital = false;
    int32_t InterstitialCounter = 0;  // nothing reads it
    Callback _callbackIntrestital;
    bool isIntrestitiallShowing = false;
    int32_t tryCount = 0;
    Callback _callback;
    bool isRewardShowing = false;
    std::string VideoFor;
    bool isRewardGiven = false;
    // Uniform from 0 to 1, both included; picks between the two sources when both can show.
    std::function<double()> random;

    // --- set-up and banners ---

    void Setup();
    void ShowBannerAd();
    void HideBannerAd();
    // Also from the ad network adapter's events.
    void HideAdLoader();

    // --- the two sources: loading, and what each can show ---

    void LoadInterstitialAd(float delay);
    void LoadInterstitialAd();
    void ShowInterstitial();
    bool ISIntrestitialReadyToShow(bool ForceShow);
    bool IsAdmobIntrestitialAdAvailable(bool ForceShow);
    bool IsAdmobRewardAdAvailable();
    bool IsISRewardAdAvailable();

    // --- the interstitial and rewarded flows ---

    void ShowInterstitialTimer(Callback onComplete = {});
    void ShowForceInterstitial(Callback onComplete = {});
    void ShowForceInterstitialWithLoader(Callback onComplete, int32_t _tryCount);
    Engine::Task<> IEShowForceInterstitialWithLoader(Callback onComplete);
    void OnCloseKvIntrestitial();

    void ShowRewardVideo(Callback onComplete = {});
    void GiveRewardToUser();

    // The end of the running interstitial flow, from the ad network adapter's events: the loader
    // hidden, the flag cleared, the stored callback called with the result and forgotten.
    void EndInterstitialFlow(bool result);
    // The same for the rewarded flow.
    void EndRewardFlow(bool result);

    // --- examples ---

    void ExampleShowIntrestitialWithCallback();
    void ExampleShowIntrestitialWithLoaderCallback();
    void TestIntrestitialWithCallback(bool isCompleted);
    void ExampleShowReward();
    void ExampleShowRewardAssign(bool isrewarded);

    // --- the mediation SDK's events ---

    void RewardedVideoAdOpenedEvent() override;
    void RewardedVideoAdClosedEvent() override;
    void RewardedVideoOnAdAvailable() override;
    void RewardedVideoOnAdUnavailable() override;
    void RewardedVideoAdShowFailedEvent(const Engine::Sandbox::MediationError& error) override;
    void RewardedVideoAdRewardedEvent(const Engine::Sandbox::MediationPlacement& placement) override;
    void RewardedVideoAdClickedEvent(const Engine::Sandbox::MediationPlacement& placement) override;
    void InterstitialAdReadyEvent() override;
    void InterstitialAdLoadFailedEvent(const Engine::Sandbox::MediationError& error) override;
    void InterstitialAdOpenedEvent() override;
    void InterstitialAdClickedEvent() override;
    void InterstitialAdShowSucceededEvent() override;
    void InterstitialAdShowFailedEvent(const Engine::Sandbox::MediationError& error) override;
    void InterstitialAdClosedEvent() override;
    void BannerAdLoadedEvent() override;
    void BannerAdLoadFailedEvent(const Engine::Sandbox::MediationError& error) override;
    void BannerAdClickedEvent() override;
    void BannerAdScreenPresentedEvent() override;
    void BannerAdScreenDismissedEvent() override;
    void BannerAdLeftApplicationEvent() override;
    // Written but not subscribed.
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    const KvCrossPromoAssetRoot& config() const;
    Engine::Sandbox::Mediation& mediation() const;
    double now() const;
    double DrawRandom();
    void ShowAdLoader();

    // The flows' steps.
    // Starts an interstitial flow with the ad loader up; false when the request is dropped (a flow
    // runs) or the flow has already ended (test mode).
    bool BeginInterstitialFlow(Callback onComplete);
    void EndWithNothingShown();
    // Both sources can show: one of them, by the configured probability.
    void ShowEitherInterstitial();
    void ShowAdmobInterstitial();
    void ShowMediationInterstitial();
    // The forced flows' network sources: both when both can show past the gap (one by chance),
    // otherwise whichever can show whatever the gap. False when neither can.
    bool ShowForcedNetworkInterstitial(bool logBoth);
    // The house interstitial for the running flow, or the flow's end with false when it has
    // nothing to show.
    void ShowHouseInterstitial();
    // One try of the retrying flow, while its flow is running.
    void TryForceInterstitialWithLoader(int32_t triesLeft);

    bool subscribed = false;
    std::mt19937 randomEngine{std::random_device{}()};
};

}  // namespace KorvelSdk
