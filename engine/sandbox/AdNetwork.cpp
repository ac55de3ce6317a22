/*
 * Acts out an ad network on top of AdSandbox, which decides forced failures, delivers callbacks
 * and holds what is on screen. A load is recorded and decided at the call, but its result arrives
 * after the sandbox's latency. Ads and banner views must be owned by shared pointers: their
 * pending work holds weak ones and does nothing once the app has let go. The exception is a
 * full-screen ad on screen, which its close hook keeps alive.
 */
#include "engine/sandbox/AdNetwork.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Texture.h"
#include "engine/sandbox/AdSandbox.h"

namespace Engine::Sandbox {

namespace {

const AdError kEmptyAdUnit{1, "Invalid request: the ad unit id is empty."};

// What an impression of the format earns, in micros of a US dollar.
int64_t PaidMicros(AdFormat format) {
    // A micro is a millionth, so 24000 is 0.024 dollars. Interstitials take the default.
    switch (format) {
        case AdFormat::Rewarded:
            return 24000;
        case AdFormat::AppOpen:
            return 9000;
        default:
            return 15000;
    }
}

// Records the load and decides it; an empty ad unit id is an invalid request, whatever the fill.
std::optional<AdError> DecideLoad(AdSandbox& sandbox, AdFormat format, const std::string& adUnitId) {
    // Recorded before the id is checked, so the sandbox's record includes invalid requests.
    sandbox.RecordLoad(AdSource::Network, format, adUnitId);
    if (adUnitId.empty()) {
        Log::Error("[sandbox ads] network.{} load fails: {}", FormatName(format), kEmptyAdUnit.ToString());
        return kEmptyAdUnit;
    }
    return sandbox.DecideLoad(AdSource::Network, format);
}

// After the sandbox's latency, `done` gets the load's error, or the ad `make` builds then.
template <typename Ad, typename Make>
void Answer(AdSandbox& sandbox, std::optional<AdError> error,
            std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done, Make make) {
    // The outcome is fixed by now; only the ad's construction waits. `make` isn't run when the
    // load failed or nobody listens, so no unused ad is built.
    sandbox.Deliver(sandbox.behaviour().latencySeconds, [error, done = std::move(done), make = std::move(make)] {
        if (!done) return;
        if (error) {
            done(nullptr, error);
            return;
        }
        done(make(), std::nullopt);
    });
}

// Whether the network's strip on screen is this view's (a newer view replaces it).
bool Owns(const AdSandbox& sandbox, const BannerView* view) {
    auto shown = sandbox.banner(AdSource::Network);
    // Only the address is compared, so this also works for a view that is being destructed.
    return shown && shown->owner == view;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// FullScreenAd

FullScreenAd::FullScreenAd(AdSandbox& owner, AdFormat format, std::string adUnitId, std::string responseInfo)
    : sandbox(owner), kind(format), unit(std::move(adUnitId)), response(std::move(responseInfo)) {}

bool FullScreenAd::CanShowAd() const { return !used && !destroyed; }

void FullScreenAd::Show() { Show(nullptr); }

void FullScreenAd::Show(std::function<void(Reward)> onReward) {
    // Gives an empty pointer unless a shared pointer owns the ad; then neither the show nor its
    // events would take place.
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    // Logs at once but raises the event through the sandbox, not inside Show. `this` is used only
    // while Show runs; the delivered part goes through the weak pointer.
    auto fail = [this, weak](AdError error) {
        Log::Error("[sandbox ads] network.{} show failed ({}): {}", FormatName(kind), unit, error.ToString());
        sandbox.Deliver(0.0, [weak, error] {
            if (auto ad = weak.lock()) ad->OnAdFullScreenContentFailed.Invoke(error);
        });
    };
    // Shown or failed, the ad is used.
    bool shownBefore = std::exchange(used, true);
    // Destroyed is tested first, so an ad both shown and destroyed reports code 2, not 1. The
    // sandbox is asked last, only for an ad that could otherwise be shown.
    if (destroyed) return fail({2, "The ad is not ready: it was destroyed."});
    if (shownBefore) return fail({1, "The ad has already been shown."});
    if (auto forced = sandbox.DecideShow(AdSource::Network, kind)) return fail(*forced);

    sandbox.Deliver(0.0, [weak, onReward = std::move(onReward)] {
        auto ad = weak.lock();
        if (!ad) return;
        // Tested again because Destroy may have been called between Show and this delivery.
        if (ad->destroyed) {
            AdError error{2, "The ad is not ready: it was destroyed."};
            Log::Error("[sandbox ads] network.{} show failed ({}): {}", FormatName(ad->kind), ad->unit,
                       error.ToString());
            ad->OnAdFullScreenContentFailed.Invoke(error);
            return;
        }
        AdSandbox::FullScreenHooks hooks;
        // Holds the ad weakly, unlike the close hook: a click alone is no reason to keep it alive.
        hooks.onClicked = [weak] {
            if (auto self = weak.lock()) self->OnAdClicked.Invoke();
        };
        // The SDK holds an ad on screen until its close is reported, even when the app has let go
        // of it meanwhile (it may well have loaded the next one).
        hooks.onClosed = [ad] { ad->OnAdFullScreenContentClosed.Invoke(); };
        // The hook stays unset when the app gave no reward handler, as with the plain Show().
        if (onReward) hooks.onRewarded = [onReward] { onReward(Reward{}); };
        ShownAd shown;
        shown.source = AdSource::Network;
        shown.format = ad->kind;
        shown.adUnitId = ad->unit;
        // False means the screen is taken. The ad was marked as used in Show, so a new one has to
        // be loaded for another try.
        if (!ad->sandbox.PresentFullScreen(shown, std::move(hooks))) {
            AdError error{3, "Another full-screen ad is already showing."};
            Log::Error("[sandbox ads] network.{} show failed ({}): {}", FormatName(ad->kind), ad->unit,
                       error.ToString());
            ad->OnAdFullScreenContentFailed.Invoke(error);
            return;
        }
        // Each handler may drop the app's last reference to the ad.
        ad->OnAdFullScreenContentOpened.Invoke();
        // The local `ad` still holds a reference, so these calls work after a handler has dropped
        // the app's own.
        ad->OnAdImpressionRecorded.Invoke();
        ad->OnAdPaid.Invoke(AdValue{PaidMicros(ad->kind), "USD"});
    });
}

// Only sets a flag: an ad already on screen stays there and still reports its close, while a Show
// not yet delivered fails with code 2.
void FullScreenAd::Destroy() { destroyed = true; }

// ---------------------------------------------------------------------------------------------
// BannerView

BannerView::BannerView(AdSandbox& owner, std::string adUnitId, AdSize adSize, AdPosition position)
    : sandbox(owner), unit(std::move(adUnitId)), size(adSize), where(position) {}

BannerView::~BannerView() {
    // Takes the view's strip off the screen; otherwise the sandbox would keep an owner address
    // that no longer belongs to a view.
    if (!destroyed) Destroy();
}

void BannerView::LoadAd(const AdRequest&) {
    if (size.width != AdSize::Banner().width || size.height != AdSize::Banner().height) {
        Log::Info("[sandbox ads] network.banner {}x{} is shown at the standard 320x50", size.width, size.height);
    }
    if (destroyed) {
        // The attempt is still recorded, but neither the loaded nor the failed event is raised.
        sandbox.RecordLoad(AdSource::Network, AdFormat::Banner, unit);
        Log::Error("[sandbox ads] network.banner load on a destroyed view ({})", unit);
        return;
    }
    std::optional<AdError> error = DecideLoad(sandbox, AdFormat::Banner, unit);
    std::weak_ptr<BannerView> weak = weak_from_this();
    sandbox.Deliver(sandbox.behaviour().latencySeconds, [weak, error] {
        auto view = weak.lock();
        // The view may have been released or destroyed during the latency; its late result is
        // dropped.
        if (!view || view->destroyed) return;
        if (error) {
            view->OnBannerAdLoadFailed.Invoke(*error);
            return;
        }
        view->isLoaded = true;
        ShownBanner shown;
        shown.source = AdSource::Network;
        shown.adUnitId = view->unit;
        shown.position = static_cast<int>(view->where);
        // A Hide() made while the load was under way had no strip to change, so its flag takes
        // effect here.
        shown.visible = !view->isHidden;
        shown.owner = view.get();
        view->sandbox.PresentBanner(shown, [weak] {
            if (auto self = weak.lock()) self->OnAdClicked.Invoke();
        });
        // Raised last, so a handler that calls Hide() or Destroy() finds the strip already in
        // place and owned by this view.
        view->OnBannerAdLoaded.Invoke();
    });
}

void BannerView::Hide() {
    isHidden = true;
    // Without the owner test, an older view could hide the strip of the newer one that replaced
    // it. The flag is kept either way for this view's next load.
    if (Owns(sandbox, this)) sandbox.SetBannerVisible(AdSource::Network, false);
}

void BannerView::Show() {
    isHidden = false;
    if (!destroyed && Owns(sandbox, this)) sandbox.SetBannerVisible(AdSource::Network, true);
}

void BannerView::Destroy() {
    destroyed = true;
    isLoaded = false;
    // A repeated call is harmless: once the strip is gone or belongs to another view, nothing is
    // removed.
    if (Owns(sandbox, this)) sandbox.RemoveBanner(AdSource::Network);
}

// ---------------------------------------------------------------------------------------------
// AdNetwork

AdNetwork::AdNetwork(Runtime& rt) : runtime(rt), sandbox(rt.GetService<AdSandbox>()) {}

void AdNetwork::Initialize(std::function<void()> onInitialized) {
    // The sandbox raises every event on the main thread whatever the app asked for.
    Log::Info("[sandbox ads] network initialising (main-thread events asked: {})", raiseOnMainThread);
    sandbox.Deliver(0.0, [this, onInitialized = std::move(onInitialized)] {
        // Set before the callback, so the app finds the network initialised inside it. The load
        // methods don't look at this flag.
        isInitialized = true;
        Log::Info("[sandbox ads] network initialised at frame {}", runtime.time().frameCount);
        if (onInitialized) onInitialized();
    });
}

void AdNetwork::LoadInterstitial(const std::string& adUnitId, const AdRequest&, FullScreenLoaded done) {
    LoadFullScreen(AdFormat::Interstitial, adUnitId, std::move(done));
}

void AdNetwork::LoadRewarded(const std::string& adUnitId, const AdRequest&, FullScreenLoaded done) {
    LoadFullScreen(AdFormat::Rewarded, adUnitId, std::move(done));
}

void AdNetwork::LoadAppOpen(const std::string& adUnitId, const AdRequest&, FullScreenLoaded done) {
    LoadFullScreen(AdFormat::AppOpen, adUnitId, std::move(done));
}

void AdNetwork::LoadFullScreen(AdFormat format, const std::string& adUnitId, FullScreenLoaded done) {
    std::optional<AdError> error = DecideLoad(sandbox, format, adUnitId);
    std::string response;
    if (!error) {
        // Only loads that succeed take a number, in the order of the calls: the first gets "#1",
        // and a failed one leaves no gap.
        response =
            "Sandbox response #" + std::to_string(++responses) + " (adapter: sandbox, ad unit: " + adUnitId + ")";
    }
    // The ad is created at delivery and gets the sandbox by reference, so the sandbox has to
    // outlive it.
    Answer(sandbox, error, std::move(done), [this, format, adUnitId, response] {
        return std::make_shared<FullScreenAd>(sandbox, format, adUnitId, response);
    });
}

void AdNetwork::LoadNative(const std::string& adUnitId, const AdRequest&, NativeLoaded done) {
    std::optional<AdError> error = DecideLoad(sandbox, AdFormat::Native, adUnitId);
    // The 0 is never used for assets, because Answer doesn't build an ad after an error.
    int number = error ? 0 : ++nativeResponses;
    Answer(sandbox, error, std::move(done),
           [adUnitId, number] { return std::make_shared<NativeAd>(adUnitId, MakeNativeAssets(number)); });
}

void AdNetwork::LoadCustomNative(const std::string& adUnitId, const std::string& templateId, const AdRequest&,
                                 CustomNativeLoaded done, CustomNativeClicked clicked) {
    std::optional<AdError> error = DecideLoad(sandbox, AdFormat::Native, adUnitId);
    // Tested after DecideLoad, so the load is recorded even with an empty template id, and an
    // error from there takes precedence.
    if (!error && templateId.empty()) error = AdError{1, "Invalid request: the template id is empty."};
    Answer(sandbox, error, std::move(done), [adUnitId, templateId, clicked = std::move(clicked)] {
        return std::make_shared<CustomNativeAd>(adUnitId, templateId, clicked);
    });
}

std::shared_ptr<BannerView> AdNetwork::CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
    // Nothing is loaded or shown until LoadAd. The shared pointer is what lets LoadAd take a weak
    // reference to the view.
    return std::make_shared<BannerView>(sandbox, adUnitId, size, position);
}

}  // namespace Engine::Sandbox
