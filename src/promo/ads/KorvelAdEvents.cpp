// KorvelAd's example operations and its handlers of the mediation SDK's events.
#include "promo/ads/KorvelAd.h"

#include "engine/core/Log.h"
#include "promo/ads/KorvelAdDetail.h"

namespace KorvelSdk {

using detail::BoolText;
using detail::kMediationTag;
using detail::SetActive;

namespace {

void LogMediation(const std::string& event) { Engine::Log::Info("{}I got {}", kMediationTag, event); }

void LogMediationError(const std::string& event, const Engine::Sandbox::MediationError& error,
                       const char* codeSeparator = ", code: ") {
    Engine::Log::Info("{}I got {}{}{}, description : {}", kMediationTag, event, codeSeparator, error.code,
                      error.description);
}

}  // namespace

// --- examples ---

void KorvelAd::ExampleShowIntrestitialWithCallback() {
    // The lambda holds a bare this, which suits a callback kept in this object's own slot. If an
    // interstitial flow is already running, the lambda is dropped and nothing is logged by it.
    ShowInterstitialTimer([this](bool done) { TestIntrestitialWithCallback(done); });
}

void KorvelAd::ExampleShowIntrestitialWithLoaderCallback() {
    // Allows three network tries, at counts 3, 2 and 1, with a one-second wait before the second
    // and the third.
    ShowForceInterstitialWithLoader([this](bool done) { TestIntrestitialWithCallback(done); }, 3);
}

// True arrives after a closed ad, a closed house interstitial or in test mode; false when nothing
// could be shown or the showing failed.
void KorvelAd::TestIntrestitialWithCallback(bool isCompleted) {
    Engine::Log::Info(isCompleted ? "Intrestitial  completed  Do other thing" : "Intrestitial  has issue");
}

void KorvelAd::ExampleShowReward() {
    // A request made while a rewarded flow is marked as running is dropped, and then
    // ExampleShowRewardAssign is not called for it.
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
    // Logged after the flow has ended, so whatever the callback logs comes before this line.
    LogMediation("RewardedVideoAdClosedEvent");
}

// Availability is not stored from these two events; IsISRewardAdAvailable asks the SDK afresh at
// each request.
void KorvelAd::RewardedVideoOnAdAvailable() { Engine::Log::Info("RewardedVideoOnAdAvailable"); }
void KorvelAd::RewardedVideoOnAdUnavailable() { Engine::Log::Info("RewardedVideoOnAdUnavailable"); }

void KorvelAd::RewardedVideoAdShowFailedEvent(const Engine::Sandbox::MediationError& error) {
    // Also before the video opened: the flow has to end for its callback to run once.
    EndRewardFlow(false);
    LogMediationError("RewardedVideoAdShowFailedEvent", error, ", code :  ");
}

// Records the reward without calling the callback, which gets its result when the video closes.
// Amount and name go only to the log, as the callback carries just a bool.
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
    // Lets LoadInterstitialAd ask the SDK again once this ad has been used up.
    isLoadingISIntrestital = false;
    LogMediation("InterstitialAdReadyEvent");
}

void KorvelAd::InterstitialAdLoadFailedEvent(const Engine::Sandbox::MediationError& error) {
    // Must be cleared before the retry runs, or LoadInterstitialAd would take the load as still
    // under way and skip the SDK request.
    isLoadingISIntrestital = false;
    // Retried at the next frame. A failed load does not end a running flow: the flow ends through
    // its own ad's events, which keeps its callback slot to itself.
    LoadInterstitialAd(0.0f);
    LogMediationError("InterstitialAdLoadFailedEvent", error);
}

// Opening changes no flow state; the loader stays up until the show-succeeded event.
void KorvelAd::InterstitialAdOpenedEvent() { LogMediation("InterstitialAdOpenedEvent"); }
void KorvelAd::InterstitialAdClickedEvent() { LogMediation("InterstitialAdClickedEvent"); }

// The ad is now on screen, so only the loader goes. The running flag and the stored callback stay
// until the ad closes or fails.
void KorvelAd::InterstitialAdShowSucceededEvent() {
    LogMediation("InterstitialAdShowSucceededEvent");
    HideAdLoader();
}

// Ends the flow at once with false, even in the retrying flow: tries still left are not used after
// a failed showing.
void KorvelAd::InterstitialAdShowFailedEvent(const Engine::Sandbox::MediationError& error) {
    tryCount = 0;
    EndInterstitialFlow(false);
    LogMediationError("InterstitialAdShowFailedEvent", error);
}

// The callback runs inside EndInterstitialFlow and may start a new flow with its own loader.
// Hiding the loader and asking for the next ad therefore come first, and nothing after the
// callback touches the flow's state.
void KorvelAd::InterstitialAdClosedEvent() {
    tryCount = 0;
    HideAdLoader();
    LoadInterstitialAd(0.0f);
    EndInterstitialFlow(true);
    Engine::Log::Info("heheheheheh");
}

void KorvelAd::BannerAdLoadedEvent() {
    SetActive(bannerImage, true);
    LogMediation("BannerAdLoadedEvent");
    Engine::Log::Info("RefreshBanner");
}

// Unlike a failed interstitial load, a failed banner load is not retried here.
void KorvelAd::BannerAdLoadFailedEvent(const Engine::Sandbox::MediationError& error) {
    LogMediationError("BannerAdLoadFailedEvent", error);
}

// These last four events are only logged; they leave the backdrop and both flows as they are.
void KorvelAd::BannerAdClickedEvent() { LogMediation("BannerAdClickedEvent"); }
void KorvelAd::BannerAdScreenPresentedEvent() { LogMediation("BannerAdScreenPresentedEvent"); }
void KorvelAd::BannerAdScreenDismissedEvent() { LogMediation("BannerAdScreenDismissedEvent"); }
void KorvelAd::BannerAdLeftApplicationEvent() { LogMediation("BannerAdLeftApplicationEvent"); }

}  // namespace KorvelSdk
