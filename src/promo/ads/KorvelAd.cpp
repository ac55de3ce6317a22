// KorvelAd's life cycle, single instance, screen gate, set-up, banners and what each ad source can show.
#include "promo/ads/KorvelAd.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "promo/ads/AdmobManager.h"
#include "promo/ads/KorvelAdDetail.h"
#include "promo/config/KorvelSdkManager.h"

namespace KorvelSdk {

using detail::kMediationTag;
using detail::SetActive;

namespace {

// The orchestrator's class-wide values, one set per runtime.
struct KorvelAdStatics : Engine::Service {
    explicit KorvelAdStatics(Engine::Runtime&) {}
    // Until Setup runs, 0 counts as a showing at clock zero, so unforced requests wait until the
    // clock nears ReloadTime, 40 by default.
    double lastInterstitial = 0.0;
    bool triggeredAdReady = false;
};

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
        // Calling an empty std::function throws, so a screen that passed no callback is tested for
        // here.
        if (onComplete) onComplete(false);
    } else if (gate == Gate::Timer) {
        ads->ShowInterstitialTimer(std::move(onComplete));
    } else {
        ads->ShowForceInterstitial(std::move(onComplete));
    }
}

void KorvelAd::Awake() { Engine::SingleInstance<KorvelAd>::Claim(runtime(), this); }

void KorvelAd::OnEnable() {
    // Enabling can happen more than once; the flag keeps the listener registered once until
    // OnDestroy clears it.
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
    // An assigned function replaces the generator entirely, which lets the choice of source be
    // fixed; its result is used unclamped.
    if (random) return random();
    // Both ends included, as the choice of source needs.
    constexpr uint32_t kSteps = 1u << 24;
    // An integer draw reaches both ends: 0 gives 0.0 and 16777216 gives 1.0. A
    // uniform_real_distribution would leave out its upper end.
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
    // Off first, because ShowBannerAd turns the backdrop on only when a banner source is switched
    // on and otherwise leaves it alone.
    SetActive(bannerImage, false);
    ShowBannerAd();
    LoadInterstitialAd(0.0f);
    // Opens the gap at once: at clock 5 the difference is 1005, well past a ReloadTime of 40.
    lastInterstitial(runtime()) = -1000.0;
}

// The mediation banner has priority; the ad network's is considered only when the mediation one is
// switched off, so one call requests at most one banner.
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

// Takes down both sources without asking which one is up, since no record is kept of the choice
// made by ShowBannerAd.
void KorvelAd::HideBannerAd() {
    Engine::Log::Info("Hide Banner Ad");
    SetActive(bannerImage, false);
    mediation().DestroyBanner();
    if (AdmobManager* admob = AdmobManager::Instance(runtime())) admob->DestrotyBannerAd();
}

// --- the two sources: loading, and what each can show ---

void KorvelAd::LoadInterstitialAd(float delay) {
    // Even a zero delay goes through Invoke, so the load runs after the caller's remaining steps.
    // The lambda calls the overload without parameters, which does the work.
    Invoke("LoadInterstitialAd", delay, [this] { LoadInterstitialAd(); });
}

void KorvelAd::LoadInterstitialAd() {
    Engine::Sandbox::Mediation& sdk = mediation();
    if (!sdk.IsInterstitialReady() && !isLoadingISIntrestital) {
        // Set before the call, so an answer arriving from within LoadInterstitial can clear it and
        // is not overwritten. Until the ready or load-failed event clears it, further calls here
        // ask the SDK for nothing.
        isLoadingISIntrestital = true;
        sdk.LoadInterstitial();
    }
    Engine::Log::Info("Load Interstitial AD");
    if (config().display_Admob_intrestitial == 1) {
        if (AdmobManager* admob = AdmobManager::Instance(runtime())) admob->LoadInterstitialAd();
    }
}

// Shows outside the flows: no gap is tested, no loader is raised and no callback is stored. The
// time is still stamped, so it delays later timed requests.
void KorvelAd::ShowInterstitial() {
    if (config().display_IS_interstitial_ads == 1 && mediation().IsInterstitialReady()) {
        mediation().ShowInterstitial();
        lastInterstitial(runtime()) = now();
    } else {
        LoadInterstitialAd(0.0f);
    }
}

// Not a pure query: when no ad is ready it also asks the SDK for one, then reads readiness again.
// ForceShow waives only the time gap, never the configuration switch or readiness. With a last
// showing at 100 and a ReloadTime of 40, the gap is met at 140, or earlier by at most kTimeSlack.
bool KorvelAd::ISIntrestitialReadyToShow(bool ForceShow) {
    Engine::Sandbox::Mediation& sdk = mediation();
    if (!sdk.IsInterstitialReady()) sdk.LoadInterstitial();
    return config().display_IS_interstitial_ads == 1 && sdk.IsInterstitialReady() &&
           (ForceShow || now() - lastInterstitial(runtime()) + Engine::kTimeSlack >= ReloadTime);
}

// Unlike the mediation check, this requests no load. Both checks read the same time stamp, so an
// interstitial from either source holds back both.
bool KorvelAd::IsAdmobIntrestitialAdAvailable(bool ForceShow) {
    if (config().display_Admob_intrestitial != 1) return false;
    AdmobManager* admob = AdmobManager::Instance(runtime());
    return admob && admob->interstitial && admob->interstitial->CanShowAd() &&
           (ForceShow || now() - lastInterstitial(runtime()) + Engine::kTimeSlack >= ReloadTime);
}

bool KorvelAd::IsAdmobRewardAdAvailable() {
    if (config().display_Admob_reward != 1) return false;
    AdmobManager* admob = AdmobManager::Instance(runtime());
    // The order matters: the adapter and its ad may each be null and must be tested before
    // CanShowAd.
    return admob && admob->rewardedAd && admob->rewardedAd->CanShowAd();
}

// Rewarded videos have no time gap, since the user asks for them; only the switch and the SDK's
// answer count.
bool KorvelAd::IsISRewardAdAvailable() {
    return config().display_IS_reward_ads == 1 && mediation().IsRewardedVideoAvailable();
}

}  // namespace KorvelSdk
