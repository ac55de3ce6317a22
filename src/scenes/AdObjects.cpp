/*
 * Builds the ad layer's objects in code and publishes its actions as named operations.
 * BuildAdLayer creates the network adapter if none lives, then the orchestrator, and hands the
 * orchestrator its settings, the hidden loader overlay and the hidden banner strip before its
 * operations are registered. AdOperationList describes the same operations in text, so a name
 * added or changed in one place has to be changed in the other.
 */
#include "scenes/AdObjects.h"

#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "promo/ads/AdmobManager.h"
#include "promo/ads/KorvelAd.h"
#include "scenes/CrossPromoScreens.h"
#include "scenes/UiKit.h"

namespace Scenes {

namespace {

using KorvelSdk::AdmobManager;
using KorvelSdk::KorvelAd;

// Above the editor's dialogs, below the SDK's own pop-ups and the ads themselves.
constexpr int kAdLoaderOrder = 18;
// Lower than kAdLoaderOrder, so the loader overlay lies over the strip.
constexpr int kBannerBackdropOrder = 4;

void BuildAdmobManager(Engine::Runtime& runtime, const KorvelSdk::AdSettings& settings) {
    Engine::SceneObject& object = runtime.CreateObject("AdmobManager");
    auto& admob = object.AddComponent<AdmobManager>();
    admob.isTestAdmobAds = settings.testAdmobAds;
    // The position here is the index into settings.testIds: entry 4 goes to TestAAdmobNativeID and
    // entry 5 to TestIAdmobBID. Reordering one side alone would put ids into the wrong lists.
    AdmobManager::IdList* lists[10] = {&admob.TestAAdmobBID,     &admob.TestAAdmobInID,     &admob.TestAAdmobReID,
                                       &admob.TestAAdmobOpenID,  &admob.TestAAdmobNativeID, &admob.TestIAdmobBID,
                                       &admob.TestIAdmobInID,    &admob.TestIAdmobReID,     &admob.TestIAdmobOpenID,
                                       &admob.TestIAdmobNativeID};
    for (size_t i = 0; i < std::size(lists); ++i) {
        // An empty entry leaves the adapter's own list as it is.
        if (!settings.testIds[i].empty()) *lists[i] = settings.testIds[i];
    }
    admob.probeUrl = settings.probeUrl;
    admob.requestKeyword = settings.requestKeyword;
}

Engine::SceneObject& BuildAdLoader(const UiKit& ui) {
    Engine::SceneObject& object = ui.runtime.CreateObject("AdLoader");
    Engine::SceneObject& card = ui.ModalPanel(object, {320.0f, 150.0f}, "Loading ad…");
    // Has to follow ModalPanel, the step that furnishes the object with the Canvas looked up here.
    object.GetComponent<Engine::Canvas>()->sortingOrder = kAdLoaderOrder;
    Engine::SceneObject& hint = ui.runtime.CreateObject("Hint", &card.transform());
    ui.Place(hint, {0.5f, 0.5f}, {0.0f, -22.0f}, {280.0f, 40.0f});
    auto& text = hint.AddComponent<Engine::Text>("Your action follows right after.");
    text.fontSize = 17;
    text.alignment = Engine::TextAnchor::MiddleCenter;
    // The hint takes no pointer hits, so it cannot catch a tap meant for something else.
    text.raycastTarget = false;
    object.SetActive(false);
    return object;
}

// A quiet strip along the bottom edge, under the banner.
Engine::SceneObject& BuildBannerBackdrop(const UiKit& ui) {
    Engine::SceneObject& object = ui.runtime.CreateObject("BannerImage");
    Engine::Canvas::AddScaled(object, kBannerBackdropOrder);
    Engine::SceneObject& strip = ui.runtime.CreateObject("BannerBackdrop", &object.transform());
    // Anchors at both bottom corners with a width delta of 0 make the strip as wide as its parent,
    // and the pivot on its lower edge makes it reach from 0 up to 58.
    auto& rect = strip.AddComponent<Engine::RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 0.0f};
    rect.pivot = {0.5f, 0.0f};
    rect.anchoredPosition = {0.0f, 0.0f};
    rect.sizeDelta = {0.0f, 58.0f};
    auto& image = strip.AddComponent<Engine::Image>();
    image.color = Engine::Color(0.07f, 0.08f, 0.10f, 0.85f);
    object.SetActive(false);
    return object;
}

void RegisterAdOperations(Engine::Runtime& runtime, KorvelAd& ads) {
    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    // The two gates take a result callback while an operation here passes no arguments, so small
    // wrappers supply this logger. Each wrapper copies it, but the copy still refers to ads, which
    // is also the owner given to Register.
    auto logResult = [&ads](bool done) { ads.TestIntrestitialWithCallback(done); };
    CheckRegistered(registry.Register("KorvelAd.ShowInterstitialTimer", ads, std::function<void()>([&ads, logResult] {
                                          ads.ShowInterstitialTimer(logResult);
                                      })));
    CheckRegistered(registry.Register("KorvelAd.ShowForceInterstitial", ads, std::function<void()>([&ads, logResult] {
                                          ads.ShowForceInterstitial(logResult);
                                      })));
    CheckRegistered(registry.Register("KorvelAd.ExampleShowIntrestitialWithCallback", ads,
                                      &KorvelAd::ExampleShowIntrestitialWithCallback));
    CheckRegistered(registry.Register("KorvelAd.ExampleShowIntrestitialWithLoaderCallback", ads,
                                      &KorvelAd::ExampleShowIntrestitialWithLoaderCallback));
    CheckRegistered(registry.Register("KorvelAd.ExampleShowReward", ads, &KorvelAd::ExampleShowReward));
    CheckRegistered(registry.Register("KorvelAd.ShowBannerAd", ads, &KorvelAd::ShowBannerAd));
    CheckRegistered(registry.Register("KorvelAd.HideBannerAd", ads, &KorvelAd::HideBannerAd));
}

}  // namespace

const std::vector<OperationInfo>& AdOperationList() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<OperationInfo> list = {
        {"KorvelAd.ShowInterstitialTimer", "",
         "the timed ad gate; its result is logged (\"Intrestitial  completed  Do other thing\" or \"Intrestitial  has "
         "issue\")"},
        {"KorvelAd.ShowForceInterstitial", "", "the forced ad gate, its result logged the same way"},
        {"KorvelAd.ExampleShowIntrestitialWithCallback", "", "the timed ad gate with the logging callback"},
        {"KorvelAd.ExampleShowIntrestitialWithLoaderCallback", "", "the forced ad gate with 3 tries, 1 s apart"},
        {"KorvelAd.ExampleShowReward", "", "a rewarded video; logs \"Reward Given\" or \"Reward Eroor Given\""},
        {"KorvelAd.ShowBannerAd", "", "show the banner of the configured source"},
        {"KorvelAd.HideBannerAd", "", "remove the banners"},
    };
    return list;
}

KorvelAd& BuildAdLayer(Engine::Runtime& runtime, const AdOptions& options) {
    Engine::Runtime::Batch batch(runtime);
    UiKit ui(runtime);
    // An adapter that already lives keeps the settings it has; the test ids, probe address and
    // keyword in options then have no effect, while testMode and reloadTime still reach the new
    // orchestrator.
    if (!AdmobManager::Instance(runtime)) BuildAdmobManager(runtime, options.settings);

    Engine::SceneObject& object = runtime.CreateObject("KorvelAd");
    auto& ads = object.AddComponent<KorvelAd>();
    ads.testMode = options.settings.testMode;
    ads.ReloadTime = options.settings.reloadTime;
    ads.random = options.random;
    ads.adLoader = &BuildAdLoader(ui);
    ads.bannerImage = &BuildBannerBackdrop(ui);
    ads.KvIntrestitialTemplate = HouseInterstitialTemplate;
    RegisterAdOperations(runtime, ads);
    return ads;
}

}  // namespace Scenes
