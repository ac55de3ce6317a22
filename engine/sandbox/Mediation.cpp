/*
 * Turns a mediation-style ad interface into calls on AdSandbox and reports the results to
 * listeners through Raise. Load and show failures are decided at the call, but their events come
 * from actions queued with Deliver. A full-screen ad passes from loading to ready to used, and the
 * ready flag is cleared at the show, so one load serves one show. Rewarded videos reload
 * themselves after Init, after closing and after a failed show of a loaded video, while
 * interstitials wait for the caller. Banners use a generation number to discard outdated loads.
 */
#include "engine/sandbox/Mediation.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/sandbox/AdSandbox.h"

namespace Engine::Sandbox {

namespace {

// What the sandbox shows as the ad unit of each of the mediation SDK's formats.
const std::string kInterstitialPlacement = "DefaultInterstitial";
const std::string kBannerPlacement = "DefaultBanner";

const MediationError kNotInitialised{520, "Not initialised: call Init with an app key first"};
const MediationError kNoAdsToShow{509, "No ads to show"};
const MediationError kAnotherAdShowing{1022, "Show failed - another ad is on screen"};

// The mediation SDK's code for a load the sandbox failed.
MediationError LoadError(const AdError& error) {
    // Both cases share the code 510, so only the description tells a listener which one occurred.
    if (error.code == 3) return {510, "Load failed - no fill"};
    return {510, "Load failed - internal error (forced by the sandbox)"};
}

MediationError ShowError(const AdError&) { return {526, "Show failed - forced by the sandbox"}; }

}  // namespace

// The sandbox is looked up once and kept as a reference, so it has to outlive this object.
Mediation::Mediation(Runtime& rt) : runtime(rt), sandbox(rt.GetService<AdSandbox>()) {}

std::string Mediation::PluginVersion() { return "8.0.0-sandbox"; }

void Mediation::ValidateIntegration() {
    Log::Info(
        "[sandbox ads] mediation integration: sandbox adapter {} - VERIFIED (interstitial, rewarded video, banner)",
        PluginVersion());
}

template <typename Call>
void Mediation::Raise(Call call) {
    // A listener may remove itself or others while called: each is looked up again before its turn,
    // and ones added meanwhile wait for the next event.
    std::vector<MediationListener*> current = listeners;
    for (MediationListener* listener : current) {
        // Compares pointers only, so a listener that was removed and destroyed earlier in this
        // round is not touched.
        if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) continue;
        call(*listener);
    }
}

void Mediation::AddListener(MediationListener& listener) {
    // Adding the same listener twice has no effect; a second entry would bring it each event
    // twice.
    if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end()) listeners.push_back(&listener);
}

// The list does not own its listeners, so each has to be removed before it is destroyed. Removing
// one that is not in the list does nothing.
void Mediation::RemoveListener(MediationListener& listener) { std::erase(listeners, &listener); }

// An empty key changes nothing, so Init can be called again with a proper one. After a success the
// first key stays, even if a later call brings another.
void Mediation::Init(const std::string& key) {
    if (key.empty()) {
        Log::Error("[sandbox ads] mediation init failed: the app key is empty");
        return;
    }
    if (isInitialized) {
        Log::Info("[sandbox ads] mediation already initialised (app key {})", appKey);
        return;
    }
    appKey = key;
    isInitialized = true;
    Log::Info("[sandbox ads] mediation initialised (app key {}, frame {})", appKey, runtime.time().frameCount);
    // Has to follow the assignment of isInitialized, which LoadRewardedVideo tests to decide
    // whether the load fails.
    LoadRewardedVideo();
}

// ---------------------------------------------------------------------------------------------
// Interstitials

void Mediation::LoadInterstitial() {
    // One interstitial at a time: a call while one is loading or ready is dropped without a record
    // or an event.
    if (interstitialLoading || interstitialReady) return;
    sandbox.RecordLoad(AdSource::Mediation, AdFormat::Interstitial, kInterstitialPlacement);
    // The result is fixed now and only reported after the latency, so an Init during the wait does
    // not rescue a load that was asked for too early.
    std::optional<MediationError> error;
    if (!isInitialized) {
        error = kNotInitialised;
        Log::Error("[sandbox ads] mediation.interstitial load fails: {}", error->description);
    } else if (auto failed = sandbox.DecideLoad(AdSource::Mediation, AdFormat::Interstitial)) {
        error = LoadError(*failed);
    }
    interstitialLoading = true;
    sandbox.Deliver(sandbox.behaviour().latencySeconds, [this, error] {
        // Cleared before the events, so a listener can call LoadInterstitial again from the
        // failure event.
        interstitialLoading = false;
        if (error) {
            Raise([&](MediationListener& l) { l.InterstitialAdLoadFailedEvent(*error); });
            return;
        }
        // Set before the event, so a listener can call ShowInterstitial straight from it.
        interstitialReady = true;
        Raise([](MediationListener& l) { l.InterstitialAdReadyEvent(); });
    });
}

void Mediation::ShowInterstitial() {
    // Failures found during the call are queued with no extra delay, so the caller's code does not
    // get the event from inside its own ShowInterstitial call.
    auto fail = [this](MediationError error) {
        Log::Error("[sandbox ads] mediation.interstitial show failed: {} {}", error.code, error.description);
        sandbox.Deliver(
            0.0, [this, error] { Raise([&](MediationListener& l) { l.InterstitialAdShowFailedEvent(error); }); });
    };
    if (!interstitialReady) return fail(kNoAdsToShow);
    interstitialReady = false;  // shown or failed, it is used
    if (auto forced = sandbox.DecideShow(AdSource::Mediation, AdFormat::Interstitial)) return fail(ShowError(*forced));

    sandbox.Deliver(0.0, [this] {
        AdSandbox::FullScreenHooks hooks;
        hooks.onClicked = [this] { Raise([](MediationListener& l) { l.InterstitialAdClickedEvent(); }); };
        hooks.onClosed = [this] { Raise([](MediationListener& l) { l.InterstitialAdClosedEvent(); }); };
        ShownAd shown;
        shown.source = AdSource::Mediation;
        shown.format = AdFormat::Interstitial;
        shown.adUnitId = kInterstitialPlacement;
        // Whether the screen is free is known only now, when the queued show runs. A refusal still
        // costs the ad, as the ready flag is already cleared, and its event is raised directly
        // because this code is itself a delivered action.
        if (!sandbox.PresentFullScreen(shown, std::move(hooks))) {
            Log::Error("[sandbox ads] mediation.interstitial show failed: {} {}", kAnotherAdShowing.code,
                       kAnotherAdShowing.description);
            Raise([](MediationListener& l) { l.InterstitialAdShowFailedEvent(kAnotherAdShowing); });
            return;
        }
        Raise([](MediationListener& l) { l.InterstitialAdOpenedEvent(); });
        Raise([](MediationListener& l) { l.InterstitialAdShowSucceededEvent(); });
    });
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos

void Mediation::SetRewardedAvailable(bool available) {
    // The flag is stored before the event, so listeners that show or load from it meet the new
    // value. Setting the same value again raises nothing.
    bool changed = available != rewardedAvailable;
    rewardedAvailable = available;
    if (changed) Raise([available](MediationListener& l) { l.RewardedVideoAvailabilityChanged(available); });
}

void Mediation::LoadRewardedVideo() {
    // Also makes the automatic reloads harmless: if a listener has already started a load, the
    // second call returns here.
    if (rewardedLoading || rewardedAvailable) return;
    const MediationPlacement placement;
    sandbox.RecordLoad(AdSource::Mediation, AdFormat::Rewarded, placement.placementName);
    std::optional<MediationError> error;
    if (!isInitialized) {
        error = kNotInitialised;
        Log::Error("[sandbox ads] mediation.rewarded load fails: {}", error->description);
    } else if (auto failed = sandbox.DecideLoad(AdSource::Mediation, AdFormat::Rewarded)) {
        error = LoadError(*failed);
    }
    rewardedLoading = true;
    sandbox.Deliver(sandbox.behaviour().latencySeconds, [this, error] {
        // Cleared before the events, so that a listener may ask for a new load at once.
        rewardedLoading = false;
        if (error) {
            SetRewardedAvailable(false);
            Raise([](MediationListener& l) { l.RewardedVideoOnAdUnavailable(); });
            return;
        }
        SetRewardedAvailable(true);
        Raise([](MediationListener& l) { l.RewardedVideoOnAdAvailable(); });
    });
}

void Mediation::ShowRewardedVideo() {
    auto fail = [this](MediationError error) {
        Log::Error("[sandbox ads] mediation.rewarded show failed: {} {}", error.code, error.description);
        sandbox.Deliver(
            0.0, [this, error] { Raise([&](MediationListener& l) { l.RewardedVideoAdShowFailedEvent(error); }); });
    };
    if (!rewardedAvailable) return fail(kNoAdsToShow);
    // The video is used from here on; its availability event comes with the show.
    rewardedAvailable = false;
    if (auto forced = sandbox.DecideShow(AdSource::Mediation, AdFormat::Rewarded)) {
        fail(ShowError(*forced));
        // Queued after the failure event. The sandbox did not present anything, so no close hook
        // will start the next load and it has to happen here.
        sandbox.Deliver(0.0, [this] {
            Raise([](MediationListener& l) { l.RewardedVideoAvailabilityChanged(false); });
            LoadRewardedVideo();
        });
        return;
    }

    sandbox.Deliver(0.0, [this] {
        const MediationPlacement placement;
        AdSandbox::FullScreenHooks hooks;
        // The placement is captured by value: the local one is gone by the time a click or a
        // reward arrives.
        hooks.onClicked = [this, placement] {
            Raise([&](MediationListener& l) { l.RewardedVideoAdClickedEvent(placement); });
        };
        // The ended event is raised only here, together with the reward; if the sandbox does not
        // grant one, listeners get neither event.
        hooks.onRewarded = [this, placement] {
            Raise([&](MediationListener& l) { l.RewardedVideoAdRewardedEvent(placement); });
            Raise([](MediationListener& l) { l.RewardedVideoAdEnded(); });
        };
        hooks.onClosed = [this] {
            Raise([](MediationListener& l) { l.RewardedVideoAdClosedEvent(); });
            // Runs after the closed event, and gets past the guard in LoadRewardedVideo because
            // the show cleared rewardedAvailable.
            LoadRewardedVideo();
        };
        ShownAd shown;
        shown.source = AdSource::Mediation;
        shown.format = AdFormat::Rewarded;
        shown.adUnitId = placement.placementName;
        // Raised by hand because the flag is already false and SetRewardedAvailable would see no
        // change. It comes before presenting, so listeners hear of it even if the show is refused.
        Raise([](MediationListener& l) { l.RewardedVideoAvailabilityChanged(false); });
        if (!sandbox.PresentFullScreen(shown, std::move(hooks))) {
            Log::Error("[sandbox ads] mediation.rewarded show failed: {} {}", kAnotherAdShowing.code,
                       kAnotherAdShowing.description);
            Raise([](MediationListener& l) { l.RewardedVideoAdShowFailedEvent(kAnotherAdShowing); });
            // Stands in for the reload that onClosed makes after a video that did get on screen.
            LoadRewardedVideo();
            return;
        }
        Raise([](MediationListener& l) { l.RewardedVideoAdOpenedEvent(); });
        Raise([](MediationListener& l) { l.RewardedVideoAdStarted(); });
    });
}

// ---------------------------------------------------------------------------------------------
// Banner

void Mediation::LoadBanner(AdSize size, int position) {
    sandbox.RecordLoad(AdSource::Mediation, AdFormat::Banner, kBannerPlacement);
    if (position != static_cast<int>(MediationBannerPosition::Top) &&
        position != static_cast<int>(MediationBannerPosition::Bottom)) {
        Log::Error("[sandbox ads] mediation banner position {} is not 1 (top) or 2 (bottom): using the bottom",
                   position);
        position = static_cast<int>(MediationBannerPosition::Bottom);
    }
    // The size is only logged; nothing below passes it on.
    if (size.width != AdSize::Banner().width || size.height != AdSize::Banner().height) {
        Log::Info("[sandbox ads] mediation banner {}x{} is shown at the standard 320x50", size.width, size.height);
    }
    std::optional<MediationError> error;
    if (!isInitialized) {
        error = kNotInitialised;
        Log::Error("[sandbox ads] mediation.banner load fails: {}", error->description);
    } else if (auto failed = sandbox.DecideLoad(AdSource::Mediation, AdFormat::Banner)) {
        error = LoadError(*failed);
    }
    // There is no loading flag as for the other formats: a new load replaces the waiting one. If
    // load 1 is still waiting when load 2 is asked for, bannerGeneration is 2 when load 1 arrives,
    // so it returns without any event.
    int generation = ++bannerGeneration;
    sandbox.Deliver(sandbox.behaviour().latencySeconds, [this, error, position, generation] {
        if (generation != bannerGeneration) return;  // destroyed or loaded again meanwhile
        if (error) {
            Raise([&](MediationListener& l) { l.BannerAdLoadFailedEvent(*error); });
            return;
        }
        ShownBanner shown;
        shown.source = AdSource::Mediation;
        shown.adUnitId = kBannerPlacement;
        shown.position = position;
        shown.owner = this;
        sandbox.PresentBanner(shown, [this] { Raise([](MediationListener& l) { l.BannerAdClickedEvent(); }); });
        Raise([](MediationListener& l) { l.BannerAdLoadedEvent(); });
    });
}

void Mediation::DestroyBanner() {
    // Makes a load that is still waiting outdated; without this its banner would appear after the
    // destroy. The next line takes down one that is already showing.
    ++bannerGeneration;
    sandbox.RemoveBanner(AdSource::Mediation);
}

}  // namespace Engine::Sandbox
