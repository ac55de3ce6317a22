#pragma once
// The ad network's adapter. It keeps one interstitial, one rewarded and one app-open ad loaded from
// lists of ad unit ids (the configuration's, or the built-in test lists), shows the banner on
// request, probes the connection every ten seconds and reloads ads when it comes back, and reports
// the end of every interstitial and rewarded ad into KorvelAd's flows.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/sandbox/AdNetwork.h"
#include "engine/sandbox/AppStateNotifier.h"

namespace Engine {
class SceneObject;
}

namespace KorvelSdk {

class AdmobManager : public Engine::Component {
public:
    using IdList = std::vector<std::string>;

    // The first adapter of the runtime; nullptr when none lives.
    static AdmobManager* Instance(Engine::Runtime& runtime);

    bool isTestAdmobAds = false;  // authored
    // The ad network's published sample ad units; authored.
    IdList TestAAdmobBID{"ca-app-pub-3940256099942544/6300978111"};
    IdList TestAAdmobInID{"ca-app-pub-3940256099942544/1033173712"};
    IdList TestAAdmobReID{"ca-app-pub-3940256099942544/5224354917"};
    IdList TestAAdmobOpenID{"ca-app-pub-3940256099942544/9257395921"};
    IdList TestAAdmobNativeID{"ca-app-pub-3940256099942544/2247696110"};
    IdList TestIAdmobBID{"ca-app-pub-3940256099942544/2934735716"};
    IdList TestIAdmobInID{"ca-app-pub-3940256099942544/4411468910"};
    IdList TestIAdmobReID{"ca-app-pub-3940256099942544/1712485313"};
    IdList TestIAdmobOpenID{"ca-app-pub-3940256099942544/5575463023"};
    IdList TestIAdmobNativeID{"ca-app-pub-3940256099942544/3986624511"};

    std::shared_ptr<Engine::Sandbox::BannerView> _bannerView;
    std::shared_ptr<Engine::Sandbox::FullScreenAd> interstitial;
    std::shared_ptr<Engine::Sandbox::FullScreenAd> rewardedAd;
    bool isNetConnected = false;
    // The lists in use, empty until SetUp(). Taken from the configuration record, they match the
    // record's own lists, which SetUp() filters too; a record that replaces it later leaves them.
    IdList BannerAdsIds;
    IdList IntrestitialAdsIds;
    IdList RewardAdsIds;
    IdList AppOpenAdsIds;
    IdList AppNativeAdsIds;
    int32_t BannerIdIndex = 0;
    int32_t IntrestitialIdIndex = 0;
    int32_t RewardIdIndex = 0;
    int32_t AppOpenIdIndex = 0;
    int32_t AppNativeIdIndex = 0;
    std::vector<std::function<void()>> SetupAds;
    std::shared_ptr<Engine::Sandbox::FullScreenAd> ad;  // nothing assigns it
    bool isShowingAd = false;
    std::shared_ptr<Engine::Sandbox::FullScreenAd> appOpenAd;
    bool isFirstOpenAdd = true;
    Engine::SceneObject* icon = nullptr;
    bool nativeAdLoaded = false;
    std::shared_ptr<Engine::Sandbox::NativeAd> nativeAd;

    // The connectivity probe's page and the interstitial request's keyword; authored.
    std::string probeUrl = "https://www.google.com/";
    std::string requestKeyword = "unity-admob-sample";
    double probeTimeoutSeconds = 10.0;

    void SetUp();
    void LoadInterstitialAd();
    void ShowInterstrial();
    void RequestRewardAd();
    void ShowRewardVideo();
    void RequestBanner(int32_t adpos);
    void DestroyBannerView();
    void DestrotyBannerAd();
    void HideBannerAd();
    void UnHideBannerAd();
    void RequestAppOpenAds();
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    bool IsAppOpenAdAvailable() const;
    bool IsAdAvailable() const { return ad != nullptr; }
    void CheckNet();
    void ReloadAds();
    void RequestNativeAd();
    void OnAppStateChanged(Engine::Sandbox::AppState state);

    // Not attached to any ad.
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const Engine::Sandbox::AdError& error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidRecordImpression();
    void HandlePaidEvent(const Engine::Sandbox::AdValue& value);

    // Whether a connectivity probe is under way (probes are never cancelled).
    int probesInFlight() const { return probes; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Sandbox::AdNetwork& network() const;
    Engine::Task<> Probe();
    void RegisterInterstitialHandlers(Engine::Sandbox::FullScreenAd& loaded);
    void RegisterRewardedHandlers(Engine::Sandbox::FullScreenAd& loaded);
    void RegisterAppOpenHandlers(Engine::Sandbox::FullScreenAd& loaded);
    void PlaceNativeIcon();

    Engine::Sandbox::AppStateNotifier::HandlerId appStateHandler = 0;
    bool duplicate = false;
    int probes = 0;
};

}  // namespace KorvelSdk
