#include "promo/ads/KorvelAd.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "promo/ads/AdmobManager.h"
#include "promo/config/KorvelSdkManager.h"

namespace KorvelSdk {

namespace {

constexpr const char* kMediationTag = "unity-script: ";

// The orchestrator's class-wide values, one set per runtime.
struct KorvelAdStatics : Engine::Service {
    explicit KorvelAdStatics(Engine::Runtime&) {}
    double lastInterstitial = 0.0;
    bool triggeredAdReady = false;
};

const char* BoolText(bool value) { return value ? "True" : "False"; }

void Call(KorvelAd::Callback& slot, bool result) {
    if (!slot) return;
    KorvelAd::Callback callback = std::move(slot);
    slot = nullptr;
    callback(result);
}

void SetActive(Engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

void LogMediation(const std::string& event) { Engine::Log::Info("{}I got {}", kMediationTag, event); }

void LogMediationError(const std::string& event, const Engine::Sandbox::MediationError& error,
                       const char* codeSeparator = ", code: ") {
    Engine::Log::Info("{}I got {}{}{}, description : {}", kMediationTag, event, codeSeparator, error.code,
                      error.description);
}

}  // namespace

KorvelAd* KorvelAd::Instance(Engine::Runtime& runtime) {
    return Engine::SingleInstance<KorvelAd>::Get(runtime);
}

double& KorvelAd::lastInterstitial(Engine::Runtime& runtime) {
    return runtime.GetService<KorvelAdStatics>().lastInterstitial;
}

bool& KorvelAd::triggeredAdReady(Engine::Runtime& runtime) {
    return runtime.GetService<KorvelAdStatics>().triggeredAdReady;
}

void KorvelAd::Pass(Engine::Runtime& runtime, Gate gate, Callback onComplete) {
    KorvelAd* ads = Instance(runtime);
    if (!ads) {
        if (onComplete) onComplete(false);
    } else if (gate == Gate::Timer) {
        ads->ShowInterstitialTimer(std::move(onComplete));
    } else {
        ads->ShowForceInterstitial(std::move(onComplete));
    }
}

void KorvelAd::Awake() { Engine::SingleInstance<KorvelAd>::Claim(runtime(), this); }

void KorvelAd::OnEnable() {
    if (subscribed) return;
    mediation().AddListener(*this);
    subscribed = true;
}

// The mediation SDK outlives every orchestrator; this one must not be called once it is gone.
void KorvelAd::OnDestroy() {
    if (subscribed) mediation().RemoveListener(*this);
    subscribed = false;
}

const KvCrossPromoAssetRoot& KorvelAd::config() const { return KorvelSdkManager::Record(runtime()); }

Engine::Sandbox::Mediation& KorvelAd::mediation() const { return runtime().GetService<Engine::Sandbox::Mediation>(); }

double KorvelAd::now() const { return time().time; }

double KorvelAd::DrawRandom() {
    if (random) return random();
    // Both ends included, as the choice of source needs.
    constexpr uint32_t kSteps = 1u << 24;
    return double(std::uniform_int_distribution<uint32_t>(0, kSteps)(randomEngine)) / kSteps;
}

void KorvelAd::ShowAdLoader() { SetActive(adLoader, true); }
void KorvelAd::HideAdLoader() { SetActive(adLoader, false); }

// --- set-up and banners ---

void KorvelAd::Setup() {
    const std::string appKey = config().ISAppKey;
    Engine::Sandbox::Mediation& sdk = mediation();
    sdk.ValidateIntegration();
    Engine::Log::Info("{}IronSource.Agent.getVersion : {}", kMediationTag, Engine::Sandbox::Mediation::PluginVersion());
    Engine::Log::Info("{}IronSource.Agent.init", kMediationTag);
    sdk.Init(appKey);
    SetActive(bannerImage, false);
    ShowBannerAd();
    LoadInterstitialAd(0.0f);
    lastInterstitial(runtime()) = -1000.0;
}

void KorvelAd::ShowBannerAd() {
    const KvCrossPromoAssetRoot& record = config();
    if (record.display_IS_banner_ads == 1) {
        Engine::Log::Info("Banner ad load");
        mediation().LoadBanner(Engine::Sandbox::AdSize::Banner(), baanerPosition);
    } else if (record.display_Admob_banner == 1) {
        if (AdmobManager* admob = AdmobManager::Instance(runtime())) admob->RequestBanner(baanerPositionadmob);
    } else {
        return;
    }
    SetActive(bannerImage, true);
}

void KorvelAd::HideBannerAd() {
    Engine::Log::Info("Hide Banner Ad");
    SetActive(bannerImage, false);
    mediation().DestroyBanner();
    if (AdmobManager* admob = AdmobManager::Instance(runtime())) admob->DestrotyBannerAd();
}

// --- interstitials ---

void KorvelAd::LoadInterstitialAd(float delay) {
    Invoke("LoadInterstitialAd", delay, [this] { LoadInterstitialAd(); });
}

void KorvelAd::LoadInterstitialAd() {
    Engine::Sandbox::Mediation& sdk = mediation();
    if (!sdk.IsInterstitialReady() && !isLoadingISIntrestital) {
        isLoadingISIntrestital = true;
        sdk.LoadInterstitial();
    }
    Engine::Log::Info("Load Interstitial AD");
    if (config().display_Admob_intrestitial == 1) {
        if (AdmobManager* admob = AdmobManager::Instance(runtime())) admob->LoadInterstitialAd();
    }
}

void KorvelAd::ShowInterstitial() {
    if (config().display_IS_interstitial_ads == 1 && mediation().IsInterstitialReady()) {
        mediation().ShowInterstitial();
        lastInterstitial(runtime()) = now();
    } else {
        LoadInterstitialAd(0.0f);
    }
}

bool KorvelAd::ISIntrestitialReadyToShow(bool ForceShow) {
    Engine::Sandbox::Mediation& sdk = mediation();
    if (!sdk.IsInterstitialReady()) sdk.LoadInterstitial();
    return config().display_IS_interstitial_ads == 1 && sdk.IsInterstitialReady() &&
           (ForceShow || now() - lastInterstitial(runtime()) + Engine::kTimeSlack >= ReloadTime);
}

bool KorvelAd::IsAdmobIntrestitialAdAvailable(bool ForceShow) {
    if (config().display_Admob_intrestitial != 1) return false;
    AdmobManager* admob = AdmobManager::Instance(runtime());
    return admob && admob->interstitial && admob->interstitial->CanShowAd() &&
           (ForceShow || now() - lastInterstitial(runtime()) + Engine::kTimeSlack >= ReloadTime);
}

void KorvelAd::ShowAdmobInterstitial() {
    if (AdmobManager* admob = AdmobManager::Instance(runtime())) admob->ShowInterstrial();
    lastInterstitial(runtime()) = now();
}

void KorvelAd::ShowMediationInterstitial() {
    mediation().ShowInterstitial();
    lastInterstitial(runtime()) = now();
}

void KorvelAd::ShowEitherInterstitial() {
    if (DrawRandom() <= config().display_Admob_intrestitial_Probablity) {
        ShowAdmobInterstitial();
    } else {
        ShowMediationInterstitial();
    }
}

bool KorvelAd::ShowForcedNetworkInterstitial(bool logBoth) {
    if (IsAdmobIntrestitialAdAvailable(false) && ISIntrestitialReadyToShow(false)) {
        if (logBoth) Engine::Log::Error("Both loaded");
        ShowEitherInterstitial();
    } else if (IsAdmobIntrestitialAdAvailable(true)) {
        ShowAdmobInterstitial();
        if (!ISIntrestitialReadyToShow(false)) mediation().LoadInterstitial();
    } else if (ISIntrestitialReadyToShow(true)) {
        ShowMediationInterstitial();
    } else {
        return false;
    }
    return true;
}

void KorvelAd::ShowHouseInterstitial() {
    Engine::Log::Info("KvIntrestitial is ready to show");
    Engine::SceneObject* house = KvIntrestitialTemplate ? KvIntrestitialTemplate(runtime()) : nullptr;
    if (house) return;  // it ends the flow through OnCloseKvIntrestitial
    Engine::Log::Info("KvIntrestitial has nothing to show");
    EndInterstitialFlow(false);
}

void KorvelAd::EndInterstitialFlow(bool result) {
    HideAdLoader();
    isIntrestitiallShowing = false;
    Call(_callbackIntrestital, result);
}

bool KorvelAd::BeginInterstitialFlow(Callback onComplete) {
    if (isIntrestitiallShowing) return false;
    isIntrestitiallShowing = true;
    _callbackIntrestital = std::move(onComplete);
    if (testMode) {
        EndInterstitialFlow(true);
        return false;
    }
    ShowAdLoader();
    return true;
}

// Nothing could be shown: the flow ends with false and a new interstitial is asked for, the latter
// only when the flow had a callback.
void KorvelAd::EndWithNothingShown() {
    HideAdLoader();
    isIntrestitiallShowing = false;
    if (!_callbackIntrestital) return;
    Call(_callbackIntrestital, false);
    LoadInterstitialAd(0.0f);
}

void KorvelAd::ShowInterstitialTimer(Callback onComplete) {
    tryCount = 0;
    Engine::Log::Info("isIntrestitiallShowing => {}", BoolText(isIntrestitiallShowing));
    if (!BeginInterstitialFlow(std::move(onComplete))) return;
    Engine::Log::Info("ShowInterstitialTimer");
    const bool admob = IsAdmobIntrestitialAdAvailable(false);
    const bool mediationReady = ISIntrestitialReadyToShow(false);
    if (admob && mediationReady) {
        ShowEitherInterstitial();
    } else if (admob) {
        ShowAdmobInterstitial();
        if (!ISIntrestitialReadyToShow(false)) mediation().LoadInterstitial();
    } else if (mediationReady) {
        Engine::Log::Info("Ready to show");
        ShowMediationInterstitial();
    } else if (config().display_kvinterstitial == 1) {
        ShowHouseInterstitial();
        LoadInterstitialAd(0.0f);
    } else {
        Engine::Log::Info("can't show");
        EndWithNothingShown();
    }
}

void KorvelAd::ShowForceInterstitial(Callback onComplete) {
    tryCount = 0;
    if (!BeginInterstitialFlow(std::move(onComplete))) return;
    if (ShowForcedNetworkInterstitial(false)) return;
    if (config().display_kvinterstitial == 1) {
        ShowHouseInterstitial();
        LoadInterstitialAd(0.0f);
    } else {
        EndWithNothingShown();
    }
}

void KorvelAd::ShowForceInterstitialWithLoader(Callback onComplete, int32_t _tryCount) {
    tryCount = _tryCount;
    if (!BeginInterstitialFlow(std::move(onComplete))) return;
    TryForceInterstitialWithLoader(tryCount);
}

// The flow stays running through the waits between tries, so that no other request takes over its
// callback slot meanwhile.
void KorvelAd::TryForceInterstitialWithLoader(int32_t triesLeft) {
    tryCount = triesLeft;
    if (ShowForcedNetworkInterstitial(true)) return;  // the flow waits for the ad's events
    if (tryCount >= 1) {
        LoadInterstitialAd(0.0f);
        StartTask(IEShowForceInterstitialWithLoader(_callbackIntrestital));
        LoadInterstitialAd(0.0f);
    } else {
        EndWithNothingShown();
    }
}

Engine::Task<> KorvelAd::IEShowForceInterstitialWithLoader(Callback onComplete) {
    tryCount = tryCount - 1;
    if (tryCount >= 1) {
        co_await Engine::WaitSeconds(1.0);
        // An ad event may have ended the flow meanwhile.
        if (isIntrestitiallShowing) TryForceInterstitialWithLoader(tryCount);
        co_return;
    }
    (void)onComplete;  // the stored callback is the flow's
    if (config().display_kvinterstitial == 1) {
        ShowHouseInterstitial();
        co_return;
    }
    tryCount = 0;
    EndInterstitialFlow(false);
    LoadInterstitialAd(0.0f);
}

void KorvelAd::OnCloseKvIntrestitial() { EndInterstitialFlow(true); }

// --- rewarded videos ---

void KorvelAd::EndRewardFlow(bool result) {
    isRewardShowing = false;
    Call(_callback, result);
}

void KorvelAd::ShowRewardVideo(Callback onComplete) {
    Engine::Log::Info("Show Reward video Ad");
    if (isRewardShowing) return;
    isRewardGiven = false;
    isRewardShowing = true;
    _callback = std::move(onComplete);
    if (testMode) {
        EndRewardFlow(true);
        return;
    }
    AdmobManager* admob = AdmobManager::Instance(runtime());
    const bool mediationAvailable = IsISRewardAdAvailable();
    const bool admobAvailable = IsAdmobRewardAdAvailable();
    if (mediationAvailable && admobAvailable) {
        if (DrawRandom() <= config().display_Admob_reward_Probablity) {
            admob->ShowRewardVideo();
        } else {
            mediation().ShowRewardedVideo();
        }
    } else if (mediationAvailable) {
        mediation().ShowRewardedVideo();
        if (admob) admob->RequestRewardAd();
    } else if (admobAvailable) {
        admob->ShowRewardVideo();
        mediation().LoadRewardedVideo();
    } else {
        if (admob) admob->RequestRewardAd();
        mediation().LoadRewardedVideo();
        Engine::Log::Error("Problem in showing video");
        EndRewardFlow(false);
    }
}

bool KorvelAd::IsAdmobRewardAdAvailable() {
    if (config().display_Admob_reward != 1) return false;
    AdmobManager* admob = AdmobManager::Instance(runtime());
    return admob && admob->rewardedAd && admob->rewardedAd->CanShowAd();
}

bool KorvelAd::IsISRewardAdAvailable() {
    return config().display_IS_reward_ads == 1 && mediation().IsRewardedVideoAvailable();
}

void KorvelAd::GiveRewardToUser() { Engine::Log::Error("watch video comepleted:{}", VideoFor); }

// --- examples ---

void KorvelAd::ExampleShowIntrestitialWithCallback() {
    ShowInterstitialTimer([this](bool done) { TestIntrestitialWithCallback(done); });
}

void KorvelAd::ExampleShowIntrestitialWithLoaderCallback() {
    ShowForceInterstitialWithLoader([this](bool done) { TestIntrestitialWithCallback(done); }, 3);
}

void KorvelAd::TestIntrestitialWithCallback(bool isCompleted) {
    Engine::Log::Info(isCompleted ? "Intrestitial  completed  Do other thing" : "Intrestitial  has issue");
}

void KorvelAd::ExampleShowReward() {
    ShowRewardVideo([this](bool rewarded) { ExampleShowRewardAssign(rewarded); });
}

void KorvelAd::ExampleShowRewardAssign(bool isrewarded) {
    Engine::Log::Info(isrewarded ? "Reward Given" : "Reward Eroor Given");
}

// --- mediation events ---

void KorvelAd::RewardedVideoAdOpenedEvent() {
    isRewardGiven = true;
    isRewardShowing = false;
    LogMediation("RewardedVideoAdOpenedEvent");
}

void KorvelAd::RewardedVideoAdClosedEvent() {
    // The flag is cleared even without a callback, or a flow started without one would block
    // every later rewarded request.
    EndRewardFlow(isRewardGiven);
    LogMediation("RewardedVideoAdClosedEvent");
}

void KorvelAd::RewardedVideoOnAdAvailable() { Engine::Log::Info("RewardedVideoOnAdAvailable"); }
void KorvelAd::RewardedVideoOnAdUnavailable() { Engine::Log::Info("RewardedVideoOnAdUnavailable"); }

void KorvelAd::RewardedVideoAdShowFailedEvent(const Engine::Sandbox::MediationError& error) {
    // Also before the video opened: the flow has to end for its callback to run once.
    EndRewardFlow(false);
    LogMediationError("RewardedVideoAdShowFailedEvent", error, ", code :  ");
}

void KorvelAd::RewardedVideoAdRewardedEvent(const Engine::Sandbox::MediationPlacement& placement) {
    isRewardGiven = true;
    isRewardShowing = false;
    Engine::Log::Info("{}I got RewardedVideoAdRewardedEvent, amount = {} name = {}", kMediationTag,
                      placement.rewardAmount, placement.rewardName);
}

void KorvelAd::RewardedVideoAdClickedEvent(const Engine::Sandbox::MediationPlacement& placement) {
    Engine::Log::Info("{}I got RewardedVideoAdClickedEvent, name = {}", kMediationTag, placement.rewardName);
}

void KorvelAd::RewardedVideoAvailabilityChangedEvent(bool available) {
    Engine::Log::Info("{}I got RewardedVideoAvailabilityChangedEvent, value = {}", kMediationTag, BoolText(available));
}

void KorvelAd::RewardedVideoAdStartedEvent() { LogMediation("RewardedVideoAdStartedEvent"); }

void KorvelAd::RewardedVideoAdEndedEvent() {
    isRewardShowing = false;
    LogMediation("RewardedVideoAdEndedEvent");
}

void KorvelAd::InterstitialAdReadyEvent() {
    isLoadingISIntrestital = false;
    LogMediation("InterstitialAdReadyEvent");
}

void KorvelAd::InterstitialAdLoadFailedEvent(const Engine::Sandbox::MediationError& error) {
    isLoadingISIntrestital = false;
    // Retried at the next frame. A failed load does not end a running flow: the flow ends through
    // its own ad's events, which keeps its callback slot to itself.
    LoadInterstitialAd(0.0f);
    LogMediationError("InterstitialAdLoadFailedEvent", error);
}

void KorvelAd::InterstitialAdOpenedEvent() { LogMediation("InterstitialAdOpenedEvent"); }
void KorvelAd::InterstitialAdClickedEvent() { LogMediation("InterstitialAdClickedEvent"); }

void KorvelAd::InterstitialAdShowSucceededEvent() {
    LogMediation("InterstitialAdShowSucceededEvent");
    HideAdLoader();
}

void KorvelAd::InterstitialAdShowFailedEvent(const Engine::Sandbox::MediationError& error) {
    tryCount = 0;
    EndInterstitialFlow(false);
    LogMediationError("InterstitialAdShowFailedEvent", error);
}

void KorvelAd::InterstitialAdClosedEvent() {
    tryCount = 0;
    HideAdLoader();
    LoadInterstitialAd(0.0f);
    EndInterstitialFlow(true);
    Engine::Log::Info("heheheheheh");
}

void KorvelAd::BannerAdLoadedEvent() {
    SetActive(bannerImage, true);
    Engine::Log::Info("{}I got BannerAdLoadedEvent", kMediationTag);
    Engine::Log::Info("RefreshBanner");
}

void KorvelAd::BannerAdLoadFailedEvent(const Engine::Sandbox::MediationError& error) {
    LogMediationError("BannerAdLoadFailedEvent", error);
}

void KorvelAd::BannerAdClickedEvent() { LogMediation("BannerAdClickedEvent"); }
void KorvelAd::BannerAdScreenPresentedEvent() { LogMediation("BannerAdScreenPresentedEvent"); }
void KorvelAd::BannerAdScreenDismissedEvent() { LogMediation("BannerAdScreenDismissedEvent"); }
void KorvelAd::BannerAdLeftApplicationEvent() { LogMediation("BannerAdLeftApplicationEvent"); }

}  // namespace KorvelSdk
