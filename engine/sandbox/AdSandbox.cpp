/*
 * Simulates ad serving: it decides which loads and shows fail, draws test ads as UI objects and
 * hands callbacks back in later frames. DecideLoad and DecideShow only answer whether to fail;
 * putting an ad up is a separate step through PresentFullScreen or PresentBanner, which record the
 * ad here before Overlay draws it. OnFrameStart runs the countdown of a rewarded ad, and its end
 * unlocks the close control. Overlay buttons and direct calls meet in Close, ClickAd and
 * ClickBanner, which pass the hooks to Deliver instead of running them, so a hook finds the state
 * already settled.
 */
#include "engine/sandbox/AdSandbox.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/sandbox/ConsentSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"

namespace Engine::Sandbox {

namespace {

constexpr int kFullScreenOrder = 1000;  // above every screen and pop-up of the app
// Below kFullScreenOrder, so a full-screen ad also covers the banner strips.
constexpr int kBannerOrder = 900;
constexpr glm::vec2 kCardSize{620.0f, 380.0f};
constexpr glm::vec2 kBannerSize{320.0f, 50.0f};

const Color kBackdrop{0.03f, 0.04f, 0.06f, 0.90f};
const Color kCard{0.97f, 0.97f, 0.98f, 1.0f};
const Color kBadge{1.0f, 0.76f, 0.16f, 1.0f};
const Color kInk{0.11f, 0.12f, 0.15f, 1.0f};
const Color kMuted{0.40f, 0.43f, 0.49f, 1.0f};
const Color kAccent{0.10f, 0.47f, 0.85f, 1.0f};
const Color kCloseButton{0.16f, 0.18f, 0.23f, 1.0f};
const Color kNetworkBanner{0.05f, 0.52f, 0.47f, 1.0f};
const Color kMediationBanner{0.42f, 0.27f, 0.68f, 1.0f};

// The engine sits behind a shared_ptr so that copies of the returned function advance one
// sequence; an engine captured by value would be duplicated and repeat the same draws.
std::function<double()> DefaultRandom() {
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] {
        double r = std::uniform_real_distribution<double>(0.0, 1.0)(*engine);
        // generate_canonical may round up to 1; the fill needs [0, 1).
        return r < 1.0 ? r : std::nextafter(1.0, 0.0);
    };
}

// Network and Rewarded give "network.rewarded". The forced-failure maps, the settings' fail lists
// and the load log share this spelling, so they have to change together.
std::string Key(AdSource source, AdFormat format) { return std::string(SourceName(source)) + "." + FormatName(format); }

// Runs `action` in the timer step of a frame after `askedIn`: a timer due in the frame that asked
// (a zero delay asked for before that frame's timer step) is put off to the next one.
void Schedule(Runtime& runtime, const void* owner, double due, int64_t askedIn, std::function<void()> action) {
    // The lambda is mutable because it moves `action` on when it reschedules; in a const lambda
    // that move would quietly become a copy.
    runtime.timers().Add(owner, "AdSandbox.Deliver", due, 0.0,
                         [&runtime, owner, askedIn, action = std::move(action)]() mutable {
                             if (runtime.time().frameCount <= askedIn) {
                                 // `askedIn` is passed on unchanged: taking the current frame
                                 // instead would move the limit along with each retry.
                                 Schedule(runtime, owner, runtime.time().time, askedIn, std::move(action));
                                 return;
                             }
                             if (action) action();
                         });
}

const char* Headline(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "Rewarded test ad";
        case AdFormat::AppOpen:
            return "App open test ad";
        default:
            return "Interstitial test ad";
    }
}

const char* SourceLine(AdSource source) {
    return source == AdSource::Network ? "Ad network sandbox" : "Mediation sandbox";
}

// Rounds up, so 4.2 s left reads "Reward in 5 s". The slack keeps a remainder a hair above 3 from
// showing as 4, and the minimum of 1 avoids "0 s" while the reward is still pending.
std::string CountdownText(const ShownAd& ad) {
    if (ad.rewardGranted) return "Reward earned";
    int seconds = std::max(1, static_cast<int>(std::ceil(ad.rewardRemaining - kTimeSlack)));
    return "Reward in " + std::to_string(seconds) + " s";
}

// Anchor and pivot of a banner strip: the strip sits flush against that point of the screen.
glm::vec2 BannerAnchor(AdSource source, int position) {
    // The two sources number positions differently: 1 is the top for mediation but
    // AdPosition::Bottom for the network. Mediation values other than 1 all go to the bottom.
    if (source == AdSource::Mediation) return position == 1 ? glm::vec2{0.5f, 1.0f} : glm::vec2{0.5f, 0.0f};
    switch (static_cast<AdPosition>(position)) {
        case AdPosition::Top:
            return {0.5f, 1.0f};
        case AdPosition::TopLeft:
            return {0.0f, 1.0f};
        case AdPosition::TopRight:
            return {1.0f, 1.0f};
        case AdPosition::BottomLeft:
            return {0.0f, 0.0f};
        case AdPosition::BottomRight:
            return {1.0f, 0.0f};
        case AdPosition::Center:
            return {0.5f, 0.5f};
        case AdPosition::Bottom:
        // A number outside AdPosition, possible because the position arrives as a plain int, lands
        // at the bottom as well.
        default:
            return {0.5f, 0.0f};
    }
}

// A line of text centred on the card, `y` above its centre.
Text& CardLine(Runtime& runtime, SceneObject& card, const std::string& name, float y, float height, int fontSize,
               Color color) {
    // Negative `y` values go below the centre. The width is 620 - 60 = 560, which leaves 30 on
    // either side of the card.
    SceneObject& object = runtime.CreateObject(name, &card.transform());
    UiKit::Pin(object, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, y}, {kCardSize.x - 60.0f, height});
    return UiKit::AddText(object, "", fontSize, color);
}

}  // namespace

// The scene objects that show the ads, built on first use in the persistent scene. Held weakly: at
// shutdown the objects go before the service, and anything that destroys them just has them
// rebuilt.
struct AdSandbox::Overlay {
    WeakRef<SceneObject> root;
    WeakRef<Text> headline;
    WeakRef<Text> sourceLine;
    WeakRef<Text> unitLine;
    WeakRef<Text> countdown;
    WeakRef<SceneObject> closeButton;
    WeakRef<SceneObject> bannerRoot;
    std::map<AdSource, WeakRef<SceneObject>> strips;

    // One missing piece counts as not built, so code that has passed this check may dereference
    // all six references.
    bool FullScreenBuilt() const { return root && headline && sourceLine && unitLine && countdown && closeButton; }

    void BuildFullScreen(AdSandbox& sandbox) {
        Runtime& runtime = sandbox.runtime;
        // When just some of the pieces were destroyed, the old root may still be there; it goes
        // first so that two overlays don't pile up.
        UiKit::Discard(runtime, root.get());
        Runtime::Batch batch(runtime);
        // The backdrop covers the app and takes every click that misses the card.
        UiKit::ModalLayer layer = UiKit::AddModalLayer(runtime, "SandboxAdOverlay", kFullScreenOrder, kBackdrop);
        root = &layer.canvas.gameObject();
        SceneObject& backdrop = layer.backdrop;

        SceneObject& card = runtime.CreateObject("SandboxAdBody", &backdrop.transform());
        UiKit::Pin(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, kCardSize);
        auto& body = UiKit::AddButton(card, kCard);
        body.colors.highlightedColor = Color::White();
        // The listeners hold the sandbox by reference, which relies on these objects being
        // destroyed before the service.
        body.onClick.AddListener([&sandbox] { sandbox.ClickAd(); });

        SceneObject& badge = runtime.CreateObject("Badge", &card.transform());
        UiKit::Pin(badge, {0.0f, 1.0f}, {0.0f, 1.0f}, {20.0f, -20.0f}, {108.0f, 34.0f});
        UiKit::AddImage(badge, kBadge, false);
        UiKit::Label(runtime, badge.transform(), "Label", "Test Ad", 18, kInk);

        headline = &CardLine(runtime, card, "Headline", 58.0f, 48.0f, 34, kInk);
        sourceLine = &CardLine(runtime, card, "Source", 10.0f, 30.0f, 20, kMuted);
        unitLine = &CardLine(runtime, card, "AdUnit", -22.0f, 26.0f, 16, kMuted);
        countdown = &CardLine(runtime, card, "Countdown", -78.0f, 36.0f, 24, kAccent);
        Text& note = CardLine(runtime, card, "Note", -158.0f, 24.0f, 14, kMuted);
        note.text = "A stand-in for the real SDK: nothing was requested from an ad network.";

        // Whether the control is visible isn't settled here: Refresh does that from closeOffered()
        // before ShowFullScreen returns.
        SceneObject& close = runtime.CreateObject("SandboxAdClose", &card.transform());
        UiKit::Pin(close, {1.0f, 1.0f}, {1.0f, 1.0f}, {-20.0f, -20.0f}, {128.0f, 40.0f});
        UiKit::AddButton(close, kCloseButton).onClick.AddListener([&sandbox] { sandbox.Close(); });
        UiKit::Label(runtime, close.transform(), "Label", "Close \u00d7", 19);
        closeButton = &close;
    }

    // `sandbox.shown` must be set before this call, because Refresh reads the countdown and close
    // state from there and not from `ad`.
    void ShowFullScreen(AdSandbox& sandbox, const ShownAd& ad) {
        if (!FullScreenBuilt()) BuildFullScreen(sandbox);
        headline->text = Headline(ad.format);
        sourceLine->text = SourceLine(ad.source);
        unitLine->text = ad.adUnitId.empty() ? std::string("(no ad unit id)") : ad.adUnitId;
        root->SetActive(true);
        Refresh(sandbox);
    }

    // The countdown and the close control, as the shown ad has them now.
    void Refresh(const AdSandbox& sandbox) {
        // If a piece was destroyed while an ad is up, this does nothing; rebuilding is left to
        // ShowFullScreen.
        if (!FullScreenBuilt() || !sandbox.shown) return;
        bool rewarded = sandbox.shown->format == AdFormat::Rewarded;
        countdown->gameObject().SetActive(rewarded);
        if (rewarded) {
            std::string text = CountdownText(*sandbox.shown);
            // Refresh runs every frame of a countdown while the text changes about once a second,
            // so an unchanged text is not assigned again.
            if (countdown->text != text) countdown->text = std::move(text);
        }
        closeButton->SetActive(sandbox.closeOffered());
    }

    void HideFullScreen() {
        if (root) root->SetActive(false);
    }

    // Returns the source's strip, creating the canvas or the strip if either is gone. The strip is
    // reused for later banners of that source.
    SceneObject* Strip(AdSandbox& sandbox, AdSource source) {
        Runtime& runtime = sandbox.runtime;
        if (!bannerRoot) {
            // The strips were children of the lost canvas, so their references are dropped with
            // it.
            strips.clear();
            bannerRoot = &UiKit::PersistentCanvas(runtime, "SandboxBanners", kBannerOrder).gameObject();
        }
        WeakRef<SceneObject>& strip = strips[source];
        if (!strip) {
            Runtime::Batch batch(runtime);
            SceneObject& object =
                runtime.CreateObject(std::string("SandboxBanner.") + SourceName(source), &bannerRoot->transform());
            // A provisional place; ShowBanner pins the strip again for the banner's own position.
            UiKit::Pin(object, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, kBannerSize);
            UiKit::AddButton(object, source == AdSource::Network ? kNetworkBanner : kMediationBanner)
                .onClick.AddListener([&sandbox, source] { sandbox.ClickBanner(source); });
            UiKit::Label(runtime, object.transform(), "Label", "Test Ad \u00b7 Banner", 19);
            strip = &object;
        }
        return strip.get();
    }

    void ShowBanner(AdSandbox& sandbox, const ShownBanner& banner) {
        SceneObject* strip = Strip(sandbox, banner.source);
        glm::vec2 anchor = BannerAnchor(banner.source, banner.position);
        // The same point serves as anchor and pivot: for TopLeft, {0, 1} puts the strip's top left
        // corner on the screen's.
        UiKit::Pin(*strip, anchor, anchor, {0.0f, 0.0f}, kBannerSize);
        strip->SetActive(banner.visible);
    }

    // Looks the strip up without Strip(), so hiding a banner doesn't build UI just to switch it
    // off.
    void SetBannerShown(AdSource source, bool visible) {
        auto it = strips.find(source);
        if (it != strips.end() && it->second) it->second->SetActive(visible);
    }
};

AdSandbox::AdSandbox(Runtime& rt) : runtime(rt), random(DefaultRandom()), overlay(std::make_unique<Overlay>()) {}

// The runtime's timers and scenes are gone by now: nothing here may reach them.
AdSandbox::~AdSandbox() = default;

// Replaces the pending count rather than adding to it: 3 followed by 1 leaves one forced failure,
// and zero or less cancels them.
void AdSandbox::FailNextLoads(AdSource source, AdFormat format, int count) {
    forcedLoads[Key(source, format)] = std::max(0, count);
}

void AdSandbox::FailNextShows(AdSource source, AdFormat format, int count) {
    forcedShows[Key(source, format)] = std::max(0, count);
}

// An empty function restores the default source, so `random` can be called without a check.
void AdSandbox::SetRandom(std::function<double()> source) { random = source ? std::move(source) : DefaultRandom(); }

// Entries must match the whole key exactly, including case; "network" alone matches nothing.
bool AdSandbox::Listed(const std::vector<std::string>& entries, AdSource source, AdFormat format) const {
    std::string key = Key(source, format);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const std::string& entry) { return entry == "all" || entry == key; });
}

// Uses up one forced failure per call and stops at zero, so a count of 2 fails two calls and the
// third goes on to the other checks.
std::optional<AdError> AdSandbox::Forced(std::map<std::string, int>& counts, AdSource source, AdFormat format) {
    auto it = counts.find(Key(source, format));
    if (it == counts.end() || it->second <= 0) return std::nullopt;
    --it->second;
    return AdError{0, "Internal error (forced by the sandbox)."};
}

// Forced failures come first, then the settings' list, then the fill. A forced count is therefore
// used up even when the list would have failed the load anyway.
std::optional<AdError> AdSandbox::DecideLoad(AdSource source, AdFormat format) {
    std::optional<AdError> error = Forced(forcedLoads, source, format);
    if (!error && Listed(settings.failLoads, source, format))
        error = AdError{0, "Internal error (forced by the sandbox)."};
    // Draws only if nothing has failed yet, so forced failures don't consume values from a
    // scripted random source. With a fill rate of 0.7 a draw of 0.69 fills and 0.7 doesn't; since
    // draws stay below 1, a rate of 1 always fills.
    if (!error && random() >= settings.fillRate) error = AdError{3, "No fill."};
    if (error) Log::Error("[sandbox ads] {} load fails: {}", Key(source, format), error->ToString());
    return error;
}

// Has no random part: without a forced or listed failure the show goes ahead.
std::optional<AdError> AdSandbox::DecideShow(AdSource source, AdFormat format) {
    std::optional<AdError> error = Forced(forcedShows, source, format);
    if (!error && Listed(settings.failShows, source, format))
        error = AdError{0, "Internal error (forced by the sandbox)."};
    if (error) Log::Error("[sandbox ads] {} show fails: {}", Key(source, format), error->ToString());
    return error;
}

void AdSandbox::Deliver(double delaySeconds, std::function<void()> action) {
    double delay = delaySeconds > 0.0 ? delaySeconds : 0.0;  // NaN too
    // The frame number is taken now, at the request, so that Schedule can tell a later frame from
    // this one.
    Schedule(runtime, this, runtime.time().time + delay, runtime.time().frameCount, std::move(action));
}

// On false the hooks are dropped without being called, so the caller has to report the failure
// itself.
bool AdSandbox::PresentFullScreen(const ShownAd& ad, FullScreenHooks hooks) {
    if (shown) return false;
    shown = ad;
    // Countdown state passed in by the caller is overridden. With rewardSeconds at 0 or below, the
    // reward still waits for the next OnFrameStart.
    shown->rewardGranted = false;
    shown->rewardRemaining = ad.format == AdFormat::Rewarded ? std::max(0.0, settings.rewardSeconds) : 0.0;
    shownHooks = std::move(hooks);
    Log::Info("[sandbox ads] {} test ad up ({})", Key(ad.source, ad.format), ad.adUnitId);
    overlay->ShowFullScreen(*this, *shown);
    return true;
}

// Governs the button's visibility only. Close() doesn't check it, so a direct call can end a
// rewarded ad early.
bool AdSandbox::closeOffered() const { return shown && (shown->format != AdFormat::Rewarded || shown->rewardGranted); }

bool AdSandbox::Close() {
    if (!shown) return false;
    // State and hooks are emptied before onClosed is queued: a second Close returns false, and the
    // hook may present another ad straight away.
    ShownAd closed = *std::exchange(shown, std::nullopt);
    FullScreenHooks hooks = std::exchange(shownHooks, {});
    overlay->HideFullScreen();
    bool early = closed.format == AdFormat::Rewarded && !closed.rewardGranted;
    Log::Info("[sandbox ads] {} test ad closed{}", Key(closed.source, closed.format),
              early ? " before the reward" : "");
    if (hooks.onClosed) Deliver(0.0, std::move(hooks.onClosed));
    return true;
}

bool AdSandbox::ClickAd() {
    if (!shown) return false;
    Log::Info("[sandbox ads] {} test ad clicked", Key(shown->source, shown->format));
    // Copied, not moved, because the ad stays up and can be clicked again.
    if (shownHooks.onClicked) Deliver(0.0, shownHooks.onClicked);
    return true;
}

// A banner already up for this source is replaced along with its click hook, and its former owner
// gets no call.
void AdSandbox::PresentBanner(const ShownBanner& shownBanner, std::function<void()> onClicked) {
    banners[shownBanner.source] = shownBanner;
    bannerClicks[shownBanner.source] = std::move(onClicked);
    Log::Info("[sandbox ads] {} banner up ({}, position {})", SourceName(shownBanner.source), shownBanner.adUnitId,
              shownBanner.position);
    overlay->ShowBanner(*this, shownBanner);
}

// Goes by source alone and doesn't compare `owner`; a caller that may have been replaced has to
// check banner(source) first. The same holds for RemoveBanner.
void AdSandbox::SetBannerVisible(AdSource source, bool visible) {
    auto it = banners.find(source);
    if (it == banners.end()) return;
    it->second.visible = visible;
    overlay->SetBannerShown(source, visible);
}

void AdSandbox::RemoveBanner(AdSource source) {
    if (!banners.erase(source)) return;
    bannerClicks.erase(source);
    Log::Info("[sandbox ads] {} banner removed", SourceName(source));
    // The strip object is hidden and kept for the source's next banner.
    overlay->SetBannerShown(source, false);
}

// Returns a copy, which stays valid after the banner is replaced or removed.
std::optional<ShownBanner> AdSandbox::banner(AdSource source) const {
    auto it = banners.find(source);
    if (it == banners.end()) return std::nullopt;
    return it->second;
}

bool AdSandbox::ClickBanner(AdSource source) {
    auto it = banners.find(source);
    if (it == banners.end() || !it->second.visible) return false;
    Log::Info("[sandbox ads] {} banner clicked", SourceName(source));
    // Works on a copy, so the stored hook survives for the next click.
    if (auto click = bannerClicks[source]) Deliver(0.0, std::move(click));
    return true;
}

void AdSandbox::RecordLoad(AdSource source, AdFormat format, const std::string& adUnitId) {
    // `loads` and `personalised` grow together, one entry per call, so an index means the same
    // load in both.
    loads.push_back(Key(source, format) + " " + adUnitId);
    const ConsentSdk* consent = runtime.FindService<ConsentSdk>();
    personalised.push_back(!consent || consent->CanRequestPersonalizedAds());
    Log::Info("[sandbox ads] {} load asked ({}{})", Key(source, format), adUnitId,
              personalised.back() ? "" : ", non-personalised");
}

void AdSandbox::OnFrameStart() {
    if (!shown || shown->format != AdFormat::Rewarded || shown->rewardGranted) return;
    shown->rewardRemaining -= runtime.time().deltaTime;
    // Subtracting frame times piles up rounding error; the slack stops a tiny remainder from
    // costing one more frame.
    if (shown->rewardRemaining <= kTimeSlack) {
        shown->rewardRemaining = 0.0;
        // The early return above tests this flag, so onRewarded is queued once per ad.
        shown->rewardGranted = true;
        Log::Info("[sandbox ads] {} reward earned", Key(shown->source, shown->format));
        if (shownHooks.onRewarded) Deliver(0.0, shownHooks.onRewarded);
    }
    overlay->Refresh(*this);
}

}  // namespace Engine::Sandbox
