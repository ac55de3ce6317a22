#pragma once
// What both sandbox ad SDKs share: how ads fill (fill rate, latency, forced failures), the random
// source behind the fill, and the overlay that makes ads visible: a full-screen test ad with a close
// control (rewarded ads count down, grant the reward, then offer the close), and banner strips at
// their positions. Tests and the settings drive it; the two SDKs ask it what happens.
//
// Every completion and event is delivered on the main thread, from the runtime's timers, never
// inside the call that caused it: at the earliest in the timer step of the frame after the call.
// That holds for the overlay's controls too: Close, ClickAd and ClickBanner (the test API and the
// overlay's buttons alike) change what is on screen at once and run the SDK's hooks in a later
// frame, so a close raises the SDK's closed event one frame after the click.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Service.h"
#include "engine/core/WeakRef.h"
#include "engine/sandbox/AdTypes.h"

namespace Engine {
class Runtime;
class SceneObject;
}  // namespace Engine

namespace Engine::Sandbox {

struct AdBehaviour {
    double fillRate = 1.0;        // chance that a load fills, 0 to 1
    double latencySeconds = 0.5;  // from a load request to its completion (at least the next frame)
    double rewardSeconds = 5.0;   // countdown of a rewarded ad before the reward and the close
    // "<source>.<format>" entries (for example "network.interstitial", "mediation.rewarded") or
    // "all": every load, resp. every show, of those fails.
    std::vector<std::string> failLoads;
    std::vector<std::string> failShows;
};

// One full-screen ad being shown.
struct ShownAd {
    AdSource source = AdSource::Network;
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;        // the mediation SDK shows its placement name here
    double rewardRemaining = 0;  // seconds left of a rewarded countdown
    bool rewardGranted = false;
};

struct ShownBanner {
    AdSource source = AdSource::Network;
    std::string adUnitId;
    int position = 0;  // the source's own position value
    bool visible = true;
    // Who put the strip up, so that a view it replaced does not hide or remove it.
    const void* owner = nullptr;
};

class AdSandbox : public Service {
public:
    explicit AdSandbox(Runtime& runtime);
    ~AdSandbox() override;

    // --- behaviour (settings and tests) ---
    AdBehaviour& behaviour() { return settings; }
    const AdBehaviour& behaviour() const { return settings; }
    // The next `count` loads, resp. shows, of that source and format fail, whatever the fill.
    void FailNextLoads(AdSource source, AdFormat format, int count);
    void FailNextShows(AdSource source, AdFormat format, int count);
    // Uniform in [0, 1); the fill draws from it.
    void SetRandom(std::function<double()> random);

    // --- what the SDKs ask ---
    // Whether a load of this source and format fills; consumes a forced failure.
    std::optional<AdError> DecideLoad(AdSource source, AdFormat format);
    // Whether a show fails; consumes a forced failure.
    std::optional<AdError> DecideShow(AdSource source, AdFormat format);
    // Runs `action` on the main thread after `delaySeconds` (at the earliest in the next frame).
    void Deliver(double delaySeconds, std::function<void()> action);

    // Hooks of the full-screen ad being shown, called by the overlay.
    struct FullScreenHooks {
        std::function<void()> onClicked;
        std::function<void()> onRewarded;  // rewarded formats, when the countdown ends
        std::function<void()> onClosed;
    };
    // Puts up a full-screen ad; false (nothing shown) while another one is up.
    bool PresentFullScreen(const ShownAd& ad, FullScreenHooks hooks);
    // Banner strips, one per source: shown, moved or replaced by Present, removed by Remove.
    void PresentBanner(const ShownBanner& banner, std::function<void()> onClicked);
    void SetBannerVisible(AdSource source, bool visible);
    void RemoveBanner(AdSource source);

    // --- what a person (or a test) sees and does ---
    const std::optional<ShownAd>& shownAd() const { return shown; }
    std::optional<ShownBanner> banner(AdSource source) const;
    bool closeOffered() const;  // the close control is up
    // The close control: closes the shown ad (a rewarded ad before its countdown ends closes
    // without a reward). False when nothing is shown.
    bool Close();
    bool ClickAd();
    bool ClickBanner(AdSource source);
    // Every load asked for, oldest first: "<source>.<format> <adUnitId>".
    const std::vector<std::string>& loadLog() const { return loads; }
    // For each load of loadLog(), whether the request could be personalised: the consent SDK's
    // answer at the time (personalised when no consent SDK runs), as the real network reads it.
    const std::vector<bool>& loadPersonalisation() const { return personalised; }
    void RecordLoad(AdSource source, AdFormat format, const std::string& adUnitId);

    void OnFrameStart() override;  // runs the rewarded countdown

private:
    struct Overlay;
    bool Listed(const std::vector<std::string>& entries, AdSource source, AdFormat format) const;
    std::optional<AdError> Forced(std::map<std::string, int>& counts, AdSource source, AdFormat format);

    Runtime& runtime;
    AdBehaviour settings;
    std::function<double()> random;
    std::map<std::string, int> forcedLoads;
    std::map<std::string, int> forcedShows;
    std::optional<ShownAd> shown;
    FullScreenHooks shownHooks;
    std::map<AdSource, ShownBanner> banners;
    std::map<AdSource, std::function<void()>> bannerClicks;
    std::vector<std::string> loads;
    std::vector<bool> personalised;
    std::unique_ptr<Overlay> overlay;
};

}  // namespace Engine::Sandbox
