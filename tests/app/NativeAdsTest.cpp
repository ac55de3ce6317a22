// The native ad panel and layouts against the ad network sandbox: hidden until an ad arrives,
// filled and shown the frame after, a random ad unit of the adapter's native list per request,
// a fresh ad after HideMenu, the layouts' 60-second refresh and the end of the cycle on a failed
// load; and the custom-format ad.

#include <gtest/gtest.h>

#include <deque>

#include "AdsFixture.h"
#include "engine/sandbox/NativeAdClickTarget.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "promo/native/KvCustomeNativeAdmobBanner.h"
#include "promo/native/KvNativeAdmobBanner.h"
#include "promo/native/Native_Large_Static_Ad_Script.h"

namespace {

using Engine::Sandbox::AdFormat;
using Engine::Sandbox::AdSource;
using KorvelSdk::KvNativeAdmobBanner;
using KorvelSdk::Native_Large_Static_Ad_Script;

// Draws from a fixed list, round and round.
KorvelSdk::NativeAdSource::Random Draws(std::vector<double> values) {
    // The deque sits behind a shared pointer so that copies of the returned callable advance one
    // common position. With {0.1, 0.9} successive calls give 0.1, 0.9, 0.1 and so on. The list
    // must hold at least one value, since front() on an empty deque is undefined.
    auto list = std::make_shared<std::deque<double>>(values.begin(), values.end());
    return [list] {
        double value = list->front();
        list->push_back(value);
        list->pop_front();
        return value;
    };
}

// The builders below leave the ad settings alone, so a test chooses whether its widgets exist
// before or after SetUpWithNativeIds, and that order decides when the first request goes out.
class NativeAdsTest : public ::testing::Test, public AdsFixture {
protected:
    // Keeps the entries that start with the 15-character prefix "network.native " and returns what
    // follows it, the ad unit id. `from` counts entries of the whole log, not native loads,
    // because it applies before the filter.
    std::vector<std::string> NativeLoads(size_t from = 0) {
        std::vector<std::string> ids;
        const auto& loads = sandbox().loadLog();
        for (size_t i = from; i < loads.size(); ++i) {
            if (loads[i].starts_with("network.native ")) ids.push_back(loads[i].substr(15));
        }
        return ids;
    }
    // Widgets under `parent` (the panel), or roots.
    Engine::SceneObject* parent = nullptr;
    Engine::Image& NewImage(const char* name) {
        return runtime.CreateObject(name, parent ? &parent->transform() : nullptr).AddComponent<Engine::Image>();
    }
    Engine::Text& NewText(const char* name) {
        return runtime.CreateObject(name, parent ? &parent->transform() : nullptr).AddComponent<Engine::Text>("");
    }

    // The batch lives until the function returns, so the component is created and all its widget
    // fields are assigned within it.
    KvNativeAdmobBanner& NewPanel() {
        Engine::Runtime::Batch batch(runtime);
        auto& banner = runtime.CreateObject("KvNativeAdmobBanner").AddComponent<KvNativeAdmobBanner>();
        banner.adNativePanel = &runtime.CreateObject("Panel");
        parent = banner.adNativePanel;
        banner.adIcon = &NewImage("Icon");
        banner.adChoices = &NewImage("Choices");
        banner.adHeadline = &NewText("Headline");
        banner.adCallToAction = &NewText("CallToAction");
        banner.adAdvertiser = &NewText("Advertiser");
        // Two draws, one per request. With two ids 0.1 picks the first and 0.9 the second; with a
        // single id both pick the same one.
        banner.random = Draws({0.1, 0.9});
        // Back to null, or widgets made later would land under this panel instead of becoming
        // roots.
        parent = nullptr;
        return banner;
    }
    // The widgets here are roots, not children of the card, because `parent` is null while they
    // are made. Hiding the container therefore does not hide them.
    Native_Large_Static_Ad_Script& NewLargeCard() {
        Engine::Runtime::Batch batch(runtime);
        auto& layout = runtime.CreateObject("Large").AddComponent<Native_Large_Static_Ad_Script>();
        layout.adContainer = &runtime.CreateObject("Card");
        layout.Ad_Title = &NewText("Title");
        layout.Ad_Advertiser = &NewText("Advertiser");
        layout.Ad_Store = &NewText("Store");
        layout.Ad_Price = &NewText("Price");
        layout.Ad_Description = &NewText("Description");
        layout.Ad_Calltoactiontext = &NewText("CallToAction");
        layout.Ad_Icon = &NewImage("Icon");
        layout.Ad_Image = &NewImage("Image");
        layout.Ad_Choices = &NewImage("Choices");
        layout.random = Draws({0.0});
        return layout;
    }
    // The ids and the config value go in before SetUp, because a panel that has already started
    // sends its request from within that call.
    void SetUpWithNativeIds(std::vector<std::string> ids) {
        admob->isTestAdmobAds = true;
        admob->TestAAdmobNativeID = std::move(ids);
        config().display_Admob_appopen = 0;
        admob->SetUp();
    }
    bool PanelShown(const KvNativeAdmobBanner& banner) { return banner.adNativePanel->activeSelf(); }
};

TEST_F(NativeAdsTest, ThePanelIsFilledAndShownTheFrameAfterTheAdArrives) {
    Build();
    KvNativeAdmobBanner& banner = NewPanel();
    Step();
    EXPECT_FALSE(PanelShown(banner));  // hidden at creation, nothing requested before the set-up
    EXPECT_TRUE(NativeLoads().empty());
    SetUpWithNativeIds({"n1"});
    // No frame has run since the set-up, so the request was sent during the call itself.
    EXPECT_EQ(NativeLoads(), (std::vector<std::string>{"n1"}));
    // The arrival only marks the ad; the panel's next per-frame step fills and shows it.
    banner.HandleNativeAdLoaded(nullptr);
    // A null ad raises the flag like a real one. The next step consumes the flag but has nothing
    // to fill the widgets with, so the panel stays hidden.
    EXPECT_TRUE(banner.nativeLoaded);
    Step();
    EXPECT_FALSE(banner.nativeLoaded);
    EXPECT_FALSE(PanelShown(banner));
    // The real request from the set-up is still under way after the null arrival. Once adNative is
    // set the panel must already be showing, as both happen in the same step.
    ASSERT_TRUE(RunUntil([&] { return banner.adNative != nullptr; }));
    EXPECT_TRUE(PanelShown(banner));
    EXPECT_EQ(banner.adHeadline->text, "Test Ad #1: Sandbox native ad");
    EXPECT_EQ(banner.adAdvertiser->text, "Sandbox Advertiser");
    EXPECT_EQ(banner.adCallToAction->text, "Install");
    EXPECT_EQ(banner.adIcon->sprite.texture, banner.adNative->GetIconTexture());
    EXPECT_EQ(banner.adChoices->sprite.texture, banner.adNative->GetAdChoicesLogoTexture());
    // The list is compared in order, so both a missing registration and a changed sequence fail
    // here.
    EXPECT_EQ(banner.adNative->registeredAssets(),
              (std::vector<std::string>{"icon", "adChoices", "headline", "callToAction", "advertiser"}));
    // The impression counts once a registered widget has been on screen for a frame.
    Step(2);
    EXPECT_EQ(banner.adNative->impressions(), 1);
    // A click on a registered widget is a click on the ad.
    banner.adHeadline->gameObject().GetComponent<Engine::Sandbox::NativeAdClickTarget>()->Click();
    EXPECT_EQ(banner.adNative->clicks(), 1);
}

TEST_F(NativeAdsTest, HideMenuWhileAnAdIsShownReplacesItWithTheNextOne) {
    Build();
    KvNativeAdmobBanner& banner = NewPanel();
    Step();
    SetUpWithNativeIds({"n1", "n2"});
    ASSERT_TRUE(RunUntil([&] { return PanelShown(banner); }));
    // Taken before HideMenu, as the member holds the next ad afterwards.
    auto first = banner.adNative;
    banner.HideMenu();
    // Checked without a step in between: HideMenu hides the panel at once, and the replacement
    // comes later.
    EXPECT_FALSE(PanelShown(banner));
    ASSERT_TRUE(RunUntil([&] { return PanelShown(banner); }));
    EXPECT_NE(banner.adNative, first);
    // The number in the headline rises with each sandbox ad, so #2 shows that the widgets were
    // filled again and not just shown again.
    EXPECT_EQ(banner.adHeadline->text, "Test Ad #2: Sandbox native ad");
    // Each request drew one of the two ids.
    EXPECT_EQ(NativeLoads(), (std::vector<std::string>{"n1", "n2"}));
}

TEST_F(NativeAdsTest, AFailedLoadLeavesThePanelHiddenUntilTheNextHideMenu) {
    Build();
    KvNativeAdmobBanner& banner = NewPanel();
    Step();
    // Must be queued before the set-up, which sends the request. The count of 1 fails that request
    // alone, so the one after HideMenu can succeed.
    sandbox().FailNextLoads(AdSource::Network, AdFormat::Native, 1);
    SetUpWithNativeIds({"n1"});
    RunFor(3.0);
    EXPECT_FALSE(PanelShown(banner));
    EXPECT_TRUE(log.Contains("Native ad failed to load: "));
    // Still one request after three seconds: the panel does not retry by itself.
    EXPECT_EQ(NativeLoads().size(), 1u);
    // The panel is already hidden here, yet the call still asks for a new ad. This is the way out
    // of a failed load.
    banner.HideMenu();
    ASSERT_TRUE(RunUntil([&] { return PanelShown(banner); }));
}

TEST_F(NativeAdsTest, APanelStartedAfterTheSetUpRequestsAtOnce) {
    Build();
    Step();
    SetUpWithNativeIds({"n1"});
    // Created after the set-up, so no set-up call can trigger its request. The panel has to notice
    // for itself, within one step, that the ids are ready.
    KvNativeAdmobBanner& late = NewPanel();
    Step();
    EXPECT_EQ(late.lastAdUnit(), "n1");
    ASSERT_TRUE(RunUntil([&] { return PanelShown(late); }));
}

TEST_F(NativeAdsTest, LayoutsShowANewAdEverySixtySecondsUntilALoadFails) {
    Build();
    Native_Large_Static_Ad_Script& card = NewLargeCard();
    Step();
    SetUpWithNativeIds({"n1"});
    EXPECT_TRUE(log.Contains("requestedthenate"));
    // The refresh time runs from about here, so the waits below are measured from the first ad
    // shown.
    ASSERT_TRUE(RunUntil([&] { return card.adsShown() == 1; }));
    EXPECT_TRUE(card.adContainer->activeSelf());
    EXPECT_TRUE(log.Contains("Native ad loaded."));
    EXPECT_EQ(card.Ad_Store->text, "Google Play");
    EXPECT_EQ(card.Ad_Price->text, "Free");
    EXPECT_EQ(card.Ad_Image->sprite.texture, card.nativeAd->GetImageTextures().front());
    EXPECT_EQ(card.nativeAd->registeredAssets(),
              (std::vector<std::string>{"icon", "adChoices", "headline", "callToAction", "body", "advertiser", "store",
                                        "price", "image"}));
    Step(2);
    EXPECT_EQ(card.nativeAd->impressions(), 1);
    // 59 seconds stay short of the 60-second refresh and the next 2 pass it, which brackets the
    // moment of the second load.
    RunFor(59.0);
    EXPECT_EQ(NativeLoads().size(), 1u);
    RunFor(2.0);
    EXPECT_EQ(NativeLoads().size(), 2u);
    ASSERT_TRUE(RunUntil([&] { return card.adsShown() == 2; }));

    // Queued only after the second ad is up, so it hits the third load. The 61 seconds that follow
    // cover one full refresh.
    sandbox().FailNextLoads(AdSource::Network, AdFormat::Native, 1);
    RunFor(61.0);
    EXPECT_EQ(NativeLoads().size(), 3u);
    EXPECT_TRUE(log.Contains("nateadfailed"));
    // Long enough for three more refreshes, had the failed load not stopped the cycle.
    RunFor(200.0);
    EXPECT_EQ(NativeLoads().size(), 3u);  // the cycle has ended
    EXPECT_EQ(card.adsShown(), 2);
}

TEST_F(NativeAdsTest, WithoutNativeIdsNothingIsLoaded) {
    Build();
    KvNativeAdmobBanner& banner = NewPanel();
    Step();
    // With an empty list there is no id to draw, so the request is skipped altogether rather than
    // sent with an empty unit.
    SetUpWithNativeIds({});
    RunFor(2.0);
    EXPECT_TRUE(NativeLoads().empty());
    EXPECT_FALSE(PanelShown(banner));
}

TEST_F(NativeAdsTest, TheCustomNativeAdArrivesAndReportsClicksByAsset) {
    Build();
    KorvelSdk::KvCustomeNativeAdmobBanner* custom = nullptr;
    {
        // The inner scope ends the batch before the load is requested. The pointer is declared
        // outside so that it stays usable afterwards.
        Engine::Runtime::Batch batch(runtime);
        custom = &runtime.CreateObject("Custom").AddComponent<KorvelSdk::KvCustomeNativeAdmobBanner>();
    }
    // Called without any set-up of the ad settings: this ad does not wait for the native id list.
    custom->LoadCustomNativeAd();
    ASSERT_TRUE(RunUntil([&] { return custom->customNativeAd != nullptr; }));
    EXPECT_EQ(custom->customNativeAd->GetCustomTemplateId(), "10104090");
    custom->customNativeAd->PerformClick("MainImage");
    EXPECT_TRUE(log.Contains("Custom Native ad asset with name MainImage was clicked."));
    EXPECT_FALSE(custom->adLoaded);  // only the ad itself is kept
}

}  // namespace

namespace {

// A registered widget that is not on screen (its pop-up closed) records no impression.
TEST_F(NativeAdsTest, AnAdOffScreenRecordsNoImpression) {
    Build();
    Engine::SceneObject& popUp = runtime.CreateObject("PopUp");
    // Only the parent is switched off. The icon below keeps its own active flag, so the ad has to
    // take the parents into account when it decides whether a widget is on screen.
    popUp.SetActive(false);
    auto ad = std::make_shared<Engine::Sandbox::NativeAd>("n1", Engine::Sandbox::MakeNativeAssets(1));
    Engine::SceneObject& icon = runtime.CreateObject("Icon", &popUp.transform());
    EXPECT_TRUE(ad->RegisterIconImageGameObject(icon));
    EXPECT_FALSE(ad->RegisterHeadlineTextGameObject(icon));  // one asset per widget
    // Three frames pass without an impression, while two are enough once the pop-up is open.
    Step(3);
    EXPECT_EQ(ad->impressions(), 0);
    popUp.SetActive(true);
    Step(2);
    EXPECT_EQ(ad->impressions(), 1);
    EXPECT_EQ(ad->GetImageTextures().size(), 1u);
    // rfind with start 0 can match only at the beginning, so a result of 0 means the text starts
    // with "Test Ad".
    EXPECT_EQ(ad->GetHeadlineText().rfind("Test Ad", 0), 0u);
}

}  // namespace
