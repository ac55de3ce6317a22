// KorvelAd's interstitial flows (timed, forced, retrying, with the house fallback) and its rewarded flow.
#include "promo/ads/KorvelAd.h"

#include "engine/core/Log.h"
#include "promo/ads/AdmobManager.h"
#include "promo/ads/KorvelAdDetail.h"
#include "promo/config/KvCrossPromoAssetRoot.h"

namespace KorvelSdk {

using detail::BoolText;

namespace {

// Empties the slot before calling, so the callback runs at most once and may itself start a flow
// that stores a new callback there. The explicit nullptr is needed because a moved-from
// std::function has an unspecified value.
void Call(KorvelAd::Callback& slot, bool result) {
    if (!slot) return;
    KorvelAd::Callback callback = std::move(slot);
    slot = nullptr;
    callback(result);
}

}  // namespace

// --- interstitials ---

void KorvelAd::ShowAdmobInterstitial() {
    if (AdmobManager* admob = AdmobManager::Instance(runtime())) admob->ShowInterstrial();
    // Stamped when the showing is requested, not when the ad closes, so the gap to the next one
    // includes the time spent watching.
    lastInterstitial(runtime()) = now();
}

void KorvelAd::ShowMediationInterstitial() {
    mediation().ShowInterstitial();
    lastInterstitial(runtime()) = now();
}

void KorvelAd::ShowEitherInterstitial() {
    // The probability is the ad network's share: at 0.3, draws up to and including 0.3 go to it
    // and the rest to mediation. At 1 it always wins, since a generated draw never exceeds 1.
    if (DrawRandom() <= config().display_Admob_intrestitial_Probablity) {
        ShowAdmobInterstitial();
    } else {
        ShowMediationInterstitial();
    }
}

// Inside the gap the ad network has priority. With a last showing 10 seconds ago and a ReloadTime
// of 40, both unforced checks fail, the forced ad network check comes next, and mediation is used
// only if that fails too.
bool KorvelAd::ShowForcedNetworkInterstitial(bool logBoth) {
    // The mediation check can trigger a load and is evaluated only when the ad network's check has
    // passed.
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
    // Returning with the flow still running keeps other interstitial requests out until the house
    // interstitial closes.
    if (house) return;  // it ends the flow through OnCloseKvIntrestitial
    Engine::Log::Info("KvIntrestitial has nothing to show");
    EndInterstitialFlow(false);
}

// The flag is cleared before the callback, so that the callback can start the next interstitial
// instead of having its request dropped.
void KorvelAd::EndInterstitialFlow(bool result) {
    HideAdLoader();
    isIntrestitiallShowing = false;
    Call(_callbackIntrestital, result);
}

bool KorvelAd::BeginInterstitialFlow(Callback onComplete) {
    // The dropped request's callback is never stored, so the running flow's callback is not
    // overwritten.
    if (isIntrestitiallShowing) return false;
    isIntrestitiallShowing = true;
    _callbackIntrestital = std::move(onComplete);
    if (testMode) {
        // Runs the callback from within the starting call, before the loader is raised; the false
        // returned next tells the caller to do nothing more.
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
    // Tested before Call, which empties the slot and would hide whether there had been a callback.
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
    // Evaluated up front, whatever the ad network's check said, so a missing mediation ad is asked
    // for on each timed request that gets this far.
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
        // Asks for a network ad while the house one is up, so a later request may find one ready.
        LoadInterstitialAd(0.0f);
    } else {
        Engine::Log::Info("can't show");
        EndWithNothingShown();
    }
}

void KorvelAd::ShowForceInterstitial(Callback onComplete) {
    tryCount = 0;
    if (!BeginInterstitialFlow(std::move(onComplete))) return;
    // On success the flow stays open; the shown ad's events end it and run the callback.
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
    // Starting with a count of 0 or less gives one network try and then the end with false,
    // without the house interstitial.
    if (tryCount >= 1) {
        LoadInterstitialAd(0.0f);
        StartTask(IEShowForceInterstitialWithLoader(_callbackIntrestital));
        LoadInterstitialAd(0.0f);
    } else {
        EndWithNothingShown();
    }
}

Engine::Task<> KorvelAd::IEShowForceInterstitialWithLoader(Callback onComplete) {
    // Counts the try that just failed. From 3: wait and try at 2, wait and try at 1, then 0 skips
    // the wait and falls through to the house interstitial or the end with false.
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
    // Cleared first, for the same reason as in the interstitial flow: the callback may ask for
    // another video.
    isRewardShowing = false;
    Call(_callback, result);
}

void KorvelAd::ShowRewardVideo(Callback onComplete) {
    Engine::Log::Info("Show Reward video Ad");
    if (isRewardShowing) return;
    // Reset for each accepted request, so that a reward from an earlier video does not decide this
    // one's result.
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
            // No null test is needed: admobAvailable is true only when the adapter exists.
            admob->ShowRewardVideo();
        } else {
            mediation().ShowRewardedVideo();
        }
    } else if (mediationAvailable) {
        mediation().ShowRewardedVideo();
        // The source that was not ready is asked to load, so that both may be available at the
        // next request.
        if (admob) admob->RequestRewardAd();
    } else if (admobAvailable) {
        admob->ShowRewardVideo();
        mediation().LoadRewardedVideo();
    } else {
        // Both sources are asked to load before the flow ends, and the callback gets false from
        // within this call.
        if (admob) admob->RequestRewardAd();
        mediation().LoadRewardedVideo();
        Engine::Log::Error("Problem in showing video");
        EndRewardFlow(false);
    }
}

// Writes to the log only; the rewarded flow and its callback are not touched.
void KorvelAd::GiveRewardToUser() { Engine::Log::Error("watch video comepleted:{}", VideoFor); }

}  // namespace KorvelSdk
