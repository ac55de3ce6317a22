// What a person sees of the consent form and of the native ad card beside the menu, in a real
// window drawn offscreen, sampled by region.

#include <gtest/gtest.h>

#include "EditorWindow.h"
#include "engine/sandbox/AdSandbox.h"
#include "engine/sandbox/ConsentSdk.h"
#include "promo/ads/AdmobManager.h"
#include "promo/native/KvNativeAdmobBanner.h"
#include "scenes/AdObjects.h"
#include "scenes/SdkExtras.h"

namespace {

class ConsentNativeScreenshot : public ::testing::Test, protected EditorWindow {
protected:
    void SetUp() override {
        if (auto opened = Open(); !opened) GTEST_SKIP() << opened.error().message;
        auto& sandbox = editor.runtime.GetService<Engine::Sandbox::AdSandbox>();
        sandbox.behaviour().latencySeconds = 0.1;
        // Nothing full-screen over what is looked at.
        sandbox.behaviour().failLoads = {"network.appopen", "network.interstitial", "network.rewarded",
                                         "network.banner", "mediation.interstitial", "mediation.rewarded",
                                         "mediation.banner"};
    }
    bool FrameUntil(const std::function<bool()>& done, int frames = 300) {
        for (int i = 0; i < frames && !done(); ++i) Frame();
        Frame();
        return done();
    }
    static bool Near(Rgb a, Rgb b, int tolerance = 24) { return Distance(a, b) <= tolerance; }
};

TEST_F(ConsentNativeScreenshot, TheConsentFormIsAModalCardWithItsThreeChoices) {
    Scenes::SdkExtrasOptions options;
    options.consent.latencySeconds = 0.05;
    {
        Engine::Runtime::Batch batch(editor.runtime);
        Scenes::BuildSdkExtras(editor.runtime, options);
    }
    auto& consent = editor.runtime.GetService<Engine::Sandbox::ConsentSdk>();
    ASSERT_TRUE(FrameUntil([&] { return consent.formShown(); }));
    const glm::vec2 centre{640.0f, 360.0f};
    const Rgb card{247, 247, 250};
    EXPECT_TRUE(Near(At(centre + glm::vec2(0.0f, -85.0f)), card));      // the card's body
    EXPECT_TRUE(Near(At(centre + glm::vec2(-300.0f, 120.0f)), card));   // its left part, beside the badge
    EXPECT_TRUE(Near(At(centre + glm::vec2(-290.0f, 165.0f)), {255, 194, 41}, 40));  // the "Test" badge
    EXPECT_TRUE(Near(At(centre + glm::vec2(-290.0f, -130.0f)), {26, 120, 217}, 40));  // Consent
    EXPECT_TRUE(Near(At(centre + glm::vec2(70.0f, -146.0f)), {219, 224, 235}, 40));   // Do not consent
    EXPECT_TRUE(Near(At(centre + glm::vec2(290.0f, -146.0f)), {219, 224, 235}, 40));  // Manage options
    // The editor behind is darkened: the backdrop covers it.
    Rgb outside = At({60.0f, 700.0f});
    EXPECT_LT(outside.r + outside.g + outside.b, 120);

    consent.Choose(Engine::Sandbox::ConsentChoice::Consent);
    Frame();
    EXPECT_FALSE(Near(At(centre + glm::vec2(0.0f, -85.0f)), card));
}

TEST_F(ConsentNativeScreenshot, ANativeTestAdCardStandsBesideTheMenu) {
    {
        Engine::Runtime::Batch batch(editor.runtime);
        Scenes::BuildAdLayer(editor.runtime, {});
        Scenes::BuildEditorNativeAds(editor.runtime);
    }
    Frame();
    auto* admob = KorvelSdk::AdmobManager::Instance(editor.runtime);
    ASSERT_NE(admob, nullptr);
    admob->isTestAdmobAds = true;
    admob->SetUp();
    editor.Call("MenuCanvas.Show");
    auto* banner = editor.runtime.FindObjectOfType<KorvelSdk::KvNativeAdmobBanner>(true);
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(FrameUntil([&] { return banner->adNativePanel->ActiveInHierarchy(); }));
    const glm::vec2 card{640.0f + 390.0f, 360.0f};
    EXPECT_TRUE(Near(At(card + glm::vec2(60.0f, 40.0f)), {247, 247, 250}));    // the card
    EXPECT_TRUE(Near(At(card + glm::vec2(-100.0f, -65.0f)), {26, 158, 89}, 40));  // the green call to action
    EXPECT_TRUE(Near(At(card + glm::vec2(-142.0f, 31.0f)), {240, 132, 24}, 40));  // the icon's orange frame
    EXPECT_TRUE(Near(At(card + glm::vec2(-140.0f, 95.0f)), {255, 194, 41}, 40));  // the "Ad" badge
    // The menu's own card stays visible beside it.
    EXPECT_FALSE(Near(At({640.0f, 360.0f}), {247, 247, 250}));
}

}  // namespace
