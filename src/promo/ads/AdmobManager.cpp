/*
 * Runs the load, show and reload cycle of the full-screen ads, plus the banner and the native
 * icon. SetUp() picks the id lists and sends the first requests; a load callback stores the ad and
 * attaches its event handlers, and those handlers move on to the next ad or report to KorvelAd.
 * Each kind has a list and an index into it, which has to be checked against the list before use.
 * Callbacks that touch the manager hold a weak reference and stop if it is gone. A repeated probe
 * requests ads again once the connection returns.
 */
#include "promo/ads/AdmobManager.h"

#include <algorithm>

#include "engine/core/SingleInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/services/HttpClient.h"
#include "promo/ads/KorvelAd.h"
#include "promo/config/KorvelSdkManager.h"

namespace KorvelSdk {

namespace {

using Engine::Sandbox::AdError;
using Engine::Sandbox::AdRequest;
using Engine::Sandbox::AdValue;
using Engine::Sandbox::FullScreenAd;

// Erases in place and keeps the order: {"", "a", "b"} becomes {"a", "b"}, so index 0 then means
// "a". An id made only of spaces is not empty and stays.
void DropEmpty(std::vector<std::string>& ids) {
    std::erase_if(ids, [](const std::string& id) { return id.empty(); });
}

// Wraps a position that has run past the end of its list back to the first id.
void Wrap(int32_t& index, const std::vector<std::string>& ids) {
    // With two ids, index 2 becomes 0. The negative test comes before the cast to an unsigned
    // type. An empty list also yields 0, so callers still have to test for emptiness before
    // indexing.
    if (index < 0 || size_t(index) >= ids.size()) index = 0;
}

Engine::Sandbox::AdPosition Position(int32_t adpos) {
    using Engine::Sandbox::AdPosition;
    // The range is checked before the cast; a number outside Top to Center falls back to the
    // bottom of the screen.
    if (adpos < int32_t(AdPosition::Top) || adpos > int32_t(AdPosition::Center)) return AdPosition::Bottom;
    return AdPosition(adpos);
}

}  // namespace

AdmobManager* AdmobManager::Instance(Engine::Runtime& runtime) {
    return Engine::SingleInstance<AdmobManager>::Get(runtime);
}

Engine::Sandbox::AdNetwork& AdmobManager::network() const { return runtime().GetService<Engine::Sandbox::AdNetwork>(); }

// The first manager claims the single-instance slot and survives scene loads; a later one marks
// itself as a duplicate and has its object destroyed.
void AdmobManager::Awake() {
    if (Engine::SingleInstance<AdmobManager>::Claim(runtime(), this)) {
        runtime().DontDestroyOnLoad(gameObject());
    } else {
        // Start() tests this flag, so a duplicate neither initializes the ad network nor starts a
        // probe.
        duplicate = true;
        runtime().Destroy(gameObject());
    }
    // Both branches reach this subscription, and OnDestroy() removes it by the id kept here.
    appStateHandler = runtime().GetService<Engine::Sandbox::AppStateNotifier>().Subscribe(
        [self = Engine::WeakRef<AdmobManager>(this)](Engine::Sandbox::AppState state) {
            if (self) self->OnAppStateChanged(state);
        });
}

void AdmobManager::OnDestroy() {
    runtime().GetService<Engine::Sandbox::AppStateNotifier>().Unsubscribe(appStateHandler);
}

void AdmobManager::Start() {
    if (duplicate) return;
    // Ad callbacks write members such as the indexes and nativeAdLoaded without a lock, so they
    // rely on being raised on the main thread.
    network().SetRaiseAdEventsOnMainThread(true);
    network().Initialize([] {});
    // The first probe goes out after one second, then one every ten seconds.
    InvokeRepeating("CheckNet", 1.0f, 10.0f, &AdmobManager::CheckNet);
}

// The native load callback only raises a flag, and the scene object is built here on a later
// frame. Clearing the flag first makes one load place one icon.
void AdmobManager::Update() {
    if (!nativeAdLoaded) return;
    nativeAdLoaded = false;
    PlaceNativeIcon();
}

// --- connectivity ---

void AdmobManager::CheckNet() { StartTask(Probe()); }

Engine::Task<> AdmobManager::Probe() {
    Engine::HttpRequestOptions options;
    // The same limit applies to connecting and to the whole request.
    options.connectTimeoutSeconds = probeTimeoutSeconds;
    options.timeoutSeconds = probeTimeoutSeconds;
    // Caps the answer at 4 x 1,048,576 = 4,194,304 bytes.
    options.maxBytes = 4u << 20;
    // A counter rather than a flag: the default timeout equals the ten-second interval, so a slow
    // probe may still be waiting when the next one starts.
    ++probes;
    Engine::HttpResponse response = co_await runtime().GetService<Engine::HttpClient>().Get(probeUrl, options);
    --probes;
    if (!response.ok) {
        // Going offline only changes the flag; ads already loaded are kept.
        isNetConnected = false;
    } else if (!isNetConnected) {
        // Only the change from offline to online reloads ads. The flag starts out false, so the
        // first successful probe counts as such a change.
        isNetConnected = true;
        ReloadAds();
    }
}

// Waits five seconds before each request. Both targets return at once if their ad can still be
// shown, so a reload does not replace a usable ad.
void AdmobManager::ReloadAds() {
    Invoke("LoadInterstitialAd", 5.0f, &AdmobManager::LoadInterstitialAd);
    Invoke("RequestRewardAd", 5.0f, &AdmobManager::RequestRewardAd);
}

// --- set-up ---

void AdmobManager::SetUp() {
    // Test units take precedence over the configuration record. With neither test mode nor a
    // manager, the lists stay as they were.
    if (isTestAdmobAds) {
        BannerAdsIds = TestAAdmobBID;
        IntrestitialAdsIds = TestAAdmobInID;
        RewardAdsIds = TestAAdmobReID;
        AppOpenAdsIds = TestAAdmobOpenID;
        AppNativeAdsIds = TestAAdmobNativeID;
    } else if (KorvelSdkManager* manager = KorvelSdkManager::Instance(runtime())) {
        // The record's lists are filtered as well, as if they were one and the same.
        KvCrossPromoAssetRoot& record = manager->crossPromoAssetsRoot;
        DropEmpty(record.AdmobOpenID);
        DropEmpty(record.AdmobBID);
        DropEmpty(record.AdmobInID);
        DropEmpty(record.AdmobReID);
        BannerAdsIds = record.AdmobBID;
        IntrestitialAdsIds = record.AdmobInID;
        RewardAdsIds = record.AdmobReID;
        AppOpenAdsIds = record.AdmobOpenID;
        AppNativeAdsIds = record.AdmobNativeID;
    }
    // Lists copied from the record were filtered above, so this pass matters for the test lists.
    // It has to come before the requests, because the indexes refer to the filtered lists.
    DropEmpty(AppOpenAdsIds);
    DropEmpty(BannerAdsIds);
    DropEmpty(IntrestitialAdsIds);
    DropEmpty(RewardAdsIds);
    RequestAppOpenAds();
    LoadInterstitialAd();
    RequestRewardAd();
    // Iterates over a copy, so a handler may add to or clear SetupAds without invalidating the
    // loop.
    std::vector<std::function<void()>> handlers = SetupAds;
    for (const auto& handler : handlers) {
        // Calling an empty std::function would throw, so empty entries are skipped.
        if (handler) handler();
    }
}

// --- interstitial ---

void AdmobManager::LoadInterstitialAd() {
    if (interstitial && interstitial->CanShowAd()) return;
    // A failed load, a failed show and a close each advance the index without a bounds check, so
    // it is brought back into range here, before use.
    Wrap(IntrestitialIdIndex, IntrestitialAdsIds);
    if (IntrestitialAdsIds.empty()) return;
    AdRequest request;
    request.keywords.push_back(requestKeyword);
    network().LoadInterstitial(IntrestitialAdsIds[size_t(IntrestitialIdIndex)], request,
                               [self = Engine::WeakRef<AdmobManager>(this)](std::shared_ptr<FullScreenAd> loaded,
                                                                            std::optional<AdError> error) {
                                   if (!self) return;
                                   if (error || !loaded) {
                                       Engine::Log::Error("interstitial ad failed to load an ad with error : {}",
                                                          error ? error->ToString() : "no ad");
                                       // Moves on to the next id but sends no request itself; the
                                       // next call of LoadInterstitialAd() tries that id.
                                       self->IntrestitialIdIndex += 1;
                                       return;
                                   }
                                   Engine::Log::Info("Interstitial ad loaded with response : {}",
                                                     loaded->GetResponseInfo());
                                   self->interstitial = loaded;
                                   // The handlers belong to the ad object, so each newly loaded ad
                                   // needs its own set.
                                   self->RegisterInterstitialHandlers(*loaded);
                               });
}

// Returns no result: the outcome arrives through the closed or failed handler. With no ad loaded,
// nothing happens and neither handler runs.
void AdmobManager::ShowInterstrial() {
    if (interstitial) interstitial->Show();
}

void AdmobManager::RegisterInterstitialHandlers(FullScreenAd& loaded) {
    Engine::WeakRef<AdmobManager> self(this);
    loaded.OnAdPaid.AddListener(
        [](AdValue value) { Engine::Log::Info("Interstitial ad paid {} {}.", value.valueMicros, value.currencyCode); });
    loaded.OnAdImpressionRecorded.AddListener([] { Engine::Log::Info("Interstitial ad recorded an impression."); });
    loaded.OnAdClicked.AddListener([] { Engine::Log::Info("Interstitial ad was clicked."); });
    loaded.OnAdFullScreenContentOpened.AddListener(
        [] { Engine::Log::Info("Interstitial ad full screen content opened."); });
    loaded.OnAdFullScreenContentClosed.AddListener([self] {
        if (!self) return;
        // KorvelAd may be absent. The index advances either way, so the rotation through the ids
        // does not depend on it.
        KorvelAd* ads = KorvelAd::Instance(self->runtime());
        if (ads) {
            ads->tryCount = 0;
            ads->HideAdLoader();
        }
        Engine::Log::Info("Interstitial ad full screen content closed.");
        // Advanced before the reload below, so that a load started from there uses the next id.
        self->IntrestitialIdIndex += 1;
        if (ads) {
            ads->LoadInterstitialAd(0.0f);
            ads->EndInterstitialFlow(true);
        }
    });
    // Mirrors the closed handler, but ends the flow with false to report that the ad was not
    // shown.
    loaded.OnAdFullScreenContentFailed.AddListener([self](AdError error) {
        if (!self) return;
        Engine::Log::Error("Interstitial ad failed to open full screen content with error : {}", error.ToString());
        self->IntrestitialIdIndex += 1;
        if (KorvelAd* ads = KorvelAd::Instance(self->runtime())) {
            ads->tryCount = 0;
            ads->LoadInterstitialAd(0.0f);
            ads->EndInterstitialFlow(false);
        }
    });
}

// --- rewarded ---

void AdmobManager::RequestRewardAd() {
    if (rewardedAd && rewardedAd->CanShowAd()) return;
    // Unlike Wrap(), an index past the end is reset and this call requests nothing; the next call
    // starts from the first id. With an empty list every call ends here.
    if (RewardIdIndex < 0 || size_t(RewardIdIndex) >= RewardAdsIds.size()) {
        RewardIdIndex = 0;
        return;
    }
    network().LoadRewarded(RewardAdsIds[size_t(RewardIdIndex)], AdRequest{},
                           [self = Engine::WeakRef<AdmobManager>(this)](std::shared_ptr<FullScreenAd> loaded,
                                                                        std::optional<AdError> error) {
                               if (!self) return;
                               if (error || !loaded) {
                                   Engine::Log::Error("Rewarded ad failed to load an ad with error : {}",
                                                      error ? error->ToString() : "no ad");
                                   // The index stays put, so the next request asks for the same
                                   // unit. It advances only when a loaded ad fails to show.
                                   return;
                               }
                               Engine::Log::Info("Rewarded ad loaded with response : {}", loaded->GetResponseInfo());
                               self->rewardedAd = loaded;
                               self->RegisterRewardedHandlers(*loaded);
                           });
}

void AdmobManager::ShowRewardVideo() {
    // The reward passed in is ignored; KorvelAd learns the outcome from the closed and failed
    // handlers.
    if (rewardedAd) rewardedAd->Show([](Engine::Sandbox::Reward) {});
}

void AdmobManager::RegisterRewardedHandlers(FullScreenAd& loaded) {
    Engine::WeakRef<AdmobManager> self(this);
    loaded.OnAdPaid.AddListener(
        [](AdValue value) { Engine::Log::Info("Rewarded ad paid {} {}.", value.valueMicros, value.currencyCode); });
    loaded.OnAdImpressionRecorded.AddListener([] { Engine::Log::Info("Rewarded ad recorded an impression."); });
    loaded.OnAdClicked.AddListener([] { Engine::Log::Info("Rewarded ad was clicked."); });
    loaded.OnAdFullScreenContentOpened.AddListener(
        [] { Engine::Log::Info("Rewarded ad full screen content opened."); });
    loaded.OnAdFullScreenContentClosed.AddListener([self] {
        if (!self) return;
        Engine::Log::Info("Rewarded ad full screen content closed.");
        // Cleared with or without a callback, or a flow started without one would block every
        // later rewarded request.
        if (KorvelAd* ads = KorvelAd::Instance(self->runtime())) ads->EndRewardFlow(true);
    });
    loaded.OnAdFullScreenContentFailed.AddListener([self](AdError error) {
        if (!self) return;
        KorvelAd* ads = KorvelAd::Instance(self->runtime());
        // Cleared ahead of the callback test below, so a flow started without a callback is
        // released as well.
        if (ads) ads->isRewardShowing = false;
        self->RewardIdIndex += 1;
        if (ads && ads->_callback) {
            ads->EndRewardFlow(false);
            ads->isRewardGiven = false;
            Engine::Log::Error("Rewarded ad failed to open full screen content with error : {}", error.ToString());
        }
    });
}

// --- app open ---

void AdmobManager::RequestAppOpenAds() {
    // A zero in the configuration record switches app-open ads off, and an empty list leaves
    // nothing to request.
    if (KorvelSdkManager::Record(runtime()).display_Admob_appopen == 0 || AppOpenAdsIds.empty()) return;
    Wrap(AppOpenIdIndex, AppOpenAdsIds);
    LoadAppOpenAd();
}

// Drops the ad in hand before asking for a new one, so IsAppOpenAdAvailable() is false until the
// load succeeds. The closed and failed handlers call this directly, bypassing RequestAppOpenAds(),
// which is why the index is wrapped here too.
void AdmobManager::LoadAppOpenAd() {
    Wrap(AppOpenIdIndex, AppOpenAdsIds);
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd = nullptr;
    }
    if (AppOpenAdsIds.empty()) return;
    const std::string& id = AppOpenAdsIds[size_t(AppOpenIdIndex)];
    Engine::Log::Error("Loading the app open ad.{}", id);
    network().LoadAppOpen(id, AdRequest{},
                          [self = Engine::WeakRef<AdmobManager>(this)](std::shared_ptr<FullScreenAd> loaded,
                                                                       std::optional<AdError> error) {
                              if (!self) return;
                              if (error || !loaded) {
                                  Engine::Log::Error("app open ad failed to load an ad with error : {}",
                                                     error ? error->ToString() : "no ad");
                                  return;
                              }
                              Engine::Log::Error("App open ad loaded with response : {}", loaded->GetResponseInfo());
                              self->appOpenAd = loaded;
                              self->RegisterAppOpenHandlers(*loaded);
                              // Only the first app-open ad to load is shown straight away; later
                              // ones are kept until ShowAppOpenAd() is called.
                              if (self->isFirstOpenAdd) {
                                  self->ShowAppOpenAd();
                                  self->isFirstOpenAdd = false;
                              }
                          });
}

void AdmobManager::ShowAppOpenAd() {
    if (IsAppOpenAdAvailable()) {
        Engine::Log::Info("Showing app open ad.");
        appOpenAd->Show();
    } else {
        Engine::Log::Error("App open ad is not ready yet.");
    }
}

bool AdmobManager::IsAppOpenAdAvailable() const { return appOpenAd && appOpenAd->CanShowAd(); }

void AdmobManager::RegisterAppOpenHandlers(FullScreenAd& loaded) {
    Engine::WeakRef<AdmobManager> self(this);
    loaded.OnAdPaid.AddListener(
        [](AdValue value) { Engine::Log::Info("App open ad paid {} {}.", value.valueMicros, value.currencyCode); });
    loaded.OnAdImpressionRecorded.AddListener([] { Engine::Log::Info("App open ad recorded an impression."); });
    loaded.OnAdClicked.AddListener([] { Engine::Log::Info("App open ad was clicked."); });
    loaded.OnAdFullScreenContentOpened.AddListener(
        [] { Engine::Log::Info("App open ad full screen content opened."); });
    // Closing an ad requests its replacement at once. The index is not moved, so the same unit is
    // asked for again.
    loaded.OnAdFullScreenContentClosed.AddListener([self] {
        if (!self) return;
        Engine::Log::Info("App open ad full screen content closed.");
        self->LoadAppOpenAd();
    });
    loaded.OnAdFullScreenContentFailed.AddListener([self](AdError error) {
        if (!self) return;
        Engine::Log::Error("App open ad failed to open full screen content with error : {}", error.ToString());
        self->LoadAppOpenAd();
    });
}

void AdmobManager::OnAppStateChanged(Engine::Sandbox::AppState state) {
    Engine::Log::Info("App State changed to : {}", Engine::Sandbox::AppStateName(state));
    // Nothing assigns `ad`, so no app-open ad is shown on return to the foreground.
    if (state == Engine::Sandbox::AppState::Foreground && IsAdAvailable()) ad->Show();
}

void AdmobManager::HandleAdDidDismissFullScreenContent() {
    Engine::Log::Info("Closed app open ad");
    ad = nullptr;
    isShowingAd = false;
    AppOpenIdIndex += 1;
}

void AdmobManager::HandleAdFailedToPresentFullScreenContent(const AdError& error) {
    Engine::Log::Info("Failed to present the ad (reason: {})", error.message);
    ad = nullptr;
    isShowingAd = false;
    AppOpenIdIndex += 1;
}

void AdmobManager::HandleAdDidPresentFullScreenContent() {
    Engine::Log::Info("Displayed app open ad");
    isShowingAd = true;
}

void AdmobManager::HandleAdDidRecordImpression() { Engine::Log::Info("Recorded ad impression"); }

void AdmobManager::HandlePaidEvent(const AdValue& value) {
    Engine::Log::Info("Received paid event. (currency: {}, value: {}", value.currencyCode, value.valueMicros);
}

// --- banner ---

void AdmobManager::RequestBanner(int32_t adpos) {
    if (KorvelSdkManager::Record(runtime()).display_Admob_banner == 0) return;
    // The index is checked but not wrapped. This and the display switch come before the old banner
    // is destroyed, so a refused request leaves the current banner in place.
    if (BannerIdIndex < 0 || size_t(BannerIdIndex) >= BannerAdsIds.size()) return;
    // The old view goes first, so the manager holds at most one banner.
    DestroyBannerView();
    _bannerView =
        network().CreateBanner(BannerAdsIds[size_t(BannerIdIndex)], Engine::Sandbox::AdSize::Banner(), Position(adpos));
    Engine::Log::Info("Loading banner ad.");
    _bannerView->LoadAd(AdRequest{});
}

void AdmobManager::DestroyBannerView() {
    if (!_bannerView) return;
    Engine::Log::Info("Destroying banner view.");
    _bannerView->Destroy();
    // Resetting the pointer turns later hide, show and destroy calls into no-ops until
    // RequestBanner() makes a new view.
    _bannerView = nullptr;
}

void AdmobManager::DestrotyBannerAd() { DestroyBannerView(); }

// Keeps the view, so UnHideBannerAd() can bring the same banner back without a new request; after
// DestroyBannerView() that is no longer possible.
void AdmobManager::HideBannerAd() {
    if (!_bannerView) return;
    Engine::Log::Info("Destroying banner view.");
    _bannerView->Hide();
}

void AdmobManager::UnHideBannerAd() {
    if (_bannerView) _bannerView->Show();
}

// --- native ---

void AdmobManager::RequestNativeAd() {
    // An out-of-range index or an empty list ends the call without a request.
    if (AppNativeIdIndex < 0 || size_t(AppNativeIdIndex) >= AppNativeAdsIds.size()) return;
    network().LoadNative(AppNativeAdsIds[size_t(AppNativeIdIndex)], AdRequest{},
                         [self = Engine::WeakRef<AdmobManager>(this)](std::shared_ptr<Engine::Sandbox::NativeAd> loaded,
                                                                      std::optional<AdError> error) {
                             if (!self) return;
                             if (error || !loaded) {
                                 Engine::Log::Info("Native ad failed to load: {}", error ? error->ToString() : "no ad");
                                 return;
                             }
                             Engine::Log::Info("Native ad loaded.");
                             self->nativeAd = loaded;
                             // Raised after the ad is stored, since Update() reads the ad as soon
                             // as it sees the flag.
                             self->nativeAdLoaded = true;
                         });
}

// Builds a textured quad at (1, 1, 1) with unit scale to carry the ad's icon.
void AdmobManager::PlaceNativeIcon() {
    if (!nativeAd) return;
    Engine::SceneObject& quad = runtime().CreateObject("NativeAdIcon");
    quad.transform().SetPosition({1.0f, 1.0f, 1.0f});
    quad.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    auto material = std::make_shared<Engine::Material>("NativeAdIcon", Engine::Material::Shading::Textured);
    material->mainTexture = nativeAd->GetIconTexture();
    quad.AddComponent<Engine::MeshRenderer>(Engine::Mesh::Quad(), material);
    // A non-owning pointer to the latest quad.
    icon = &quad;
    // Comes last, when the quad already has its renderer and icon texture.
    nativeAd->RegisterIconImageGameObject(quad);
}

}  // namespace KorvelSdk
