#pragma once
// The ad network's SDK, as a local stand-in: initialise, then load interstitial, rewarded,
// app-open and native ads by ad unit id (each completes after the sandbox's latency with the ad or
// a load error), show a loaded full-screen ad once, and put banner views at a position. Events are
// raised on the main thread, in later frames than the call that caused them.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Service.h"
#include "engine/core/WeakRef.h"
#include "engine/sandbox/AdTypes.h"
#include "engine/sandbox/NativeAd.h"
#include "engine/ui/UiEvent.h"

namespace Engine {
class Runtime;
class SceneObject;
class Texture;
}  // namespace Engine

namespace Engine::Sandbox {

class AdSandbox;

// An interstitial, rewarded or app-open ad. It can be shown once; after that (or after Destroy)
// CanShowAd() is false.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(AdSandbox& sandbox, AdFormat format, std::string adUnitId, std::string responseInfo);

    AdFormat format() const { return kind; }
    const std::string& adUnitId() const { return unit; }
    // The network's response information, for the log.
    const std::string& GetResponseInfo() const { return response; }

    bool CanShowAd() const;
    // Puts the ad up in the next frame: OnAdFullScreenContentOpened, OnAdImpressionRecorded and
    // OnAdPaid then, OnAdFullScreenContentClosed a frame after the close control is used. A failure
    // raises OnAdFullScreenContentFailed in the next frame instead, with code 0 (forced by the
    // sandbox), 1 (already shown), 2 (destroyed) or 3 (another full-screen ad on screen); the ad is
    // used either way.
    void Show();
    // Rewarded ads: as Show; `onReward` runs when the countdown is over (a frame after), before the
    // close control appears, and never when the ad is closed earlier.
    void Show(std::function<void(Reward)> onReward);
    void Destroy();

    UiEvent<AdValue> OnAdPaid;
    UiEvent<> OnAdImpressionRecorded;
    UiEvent<> OnAdClicked;
    UiEvent<> OnAdFullScreenContentOpened;
    UiEvent<> OnAdFullScreenContentClosed;
    UiEvent<AdError> OnAdFullScreenContentFailed;

private:
    AdSandbox& sandbox;
    AdFormat kind;
    std::string unit;
    std::string response;
    bool used = false;
    bool destroyed = false;
};

// A banner strip of the standard size at a position.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(AdSandbox& sandbox, std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();

    // Loads after the latency; on a fill the strip appears (unless hidden) and OnBannerAdLoaded
    // is raised, otherwise OnBannerAdLoadFailed.
    void LoadAd(const AdRequest& request);
    void Hide();
    void Show();
    void Destroy();

    const std::string& adUnitId() const { return unit; }
    AdPosition position() const { return where; }
    bool loaded() const { return isLoaded; }
    bool hidden() const { return isHidden; }

    UiEvent<> OnBannerAdLoaded;
    UiEvent<AdError> OnBannerAdLoadFailed;
    UiEvent<> OnAdClicked;

private:
    AdSandbox& sandbox;
    std::string unit;
    AdSize size;
    AdPosition where;
    bool isLoaded = false;
    bool isHidden = false;
    bool destroyed = false;
};

class AdNetwork : public Service {
public:
    using FullScreenLoaded = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;
    using NativeLoaded = std::function<void(std::shared_ptr<NativeAd>, std::optional<AdError>)>;
    using CustomNativeLoaded = std::function<void(std::shared_ptr<CustomNativeAd>, std::optional<AdError>)>;
    using CustomNativeClicked = std::function<void(std::shared_ptr<CustomNativeAd>, const std::string& assetName)>;

    explicit AdNetwork(Runtime& runtime);

    // Accepted for the real SDK's sake: the sandbox always raises its events on the main thread.
    void SetRaiseAdEventsOnMainThread(bool value) { raiseOnMainThread = value; }
    // Completes in a later frame.
    void Initialize(std::function<void()> onInitialized);
    bool initialized() const { return isInitialized; }

    // Completes after the latency with exactly one of the ad and the error. An empty ad unit id
    // fails with code 1 (invalid request); a load before Initialize works, as with the real SDK.
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request, FullScreenLoaded done);
    void LoadRewarded(const std::string& adUnitId, const AdRequest& request, FullScreenLoaded done);
    void LoadAppOpen(const std::string& adUnitId, const AdRequest& request, FullScreenLoaded done);
    void LoadNative(const std::string& adUnitId, const AdRequest& request, NativeLoaded done);
    // A custom-format native ad of the template; `clicked` runs for clicks on its assets.
    void LoadCustomNative(const std::string& adUnitId, const std::string& templateId, const AdRequest& request,
                          CustomNativeLoaded done, CustomNativeClicked clicked);
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position);

private:
    void LoadFullScreen(AdFormat format, const std::string& adUnitId, FullScreenLoaded done);

    Runtime& runtime;
    AdSandbox& sandbox;
    bool raiseOnMainThread = false;
    bool isInitialized = false;
    int responses = 0;
    int nativeResponses = 0;
};

}  // namespace Engine::Sandbox
