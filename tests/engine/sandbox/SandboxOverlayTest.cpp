/*
 * Drives the sandbox's full-screen ad overlay through loading, showing and closing, and checks
 * what a player would see and click. Tests load an ad from the network service, show it, step a
 * frame and then look objects up by name in the runtime. Ad handlers append to the harness's event
 * list. Those events arrive on a later step and not inside the click, so a test steps a frame
 * before it takes them.
 */
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "SandboxHarness.h"
#include "engine/sandbox/AdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine::Sandbox {
namespace {

struct SandboxOverlay : SandboxHarness {
    // The base class is built first, so its runtime already exists when this reference is bound.
    AdNetwork& network = runtime.GetService<AdNetwork>();

    // Returns null after a recorded failure when no ad loads. Otherwise the ad has its handlers
    // attached before Show and has been up for one frame.
    std::shared_ptr<FullScreenAd> ShownAd(AdFormat format, std::function<void(Reward)> onReward = nullptr) {
        std::shared_ptr<FullScreenAd> loaded;
        // The error is dropped, so a refused load looks like one that never finishes: the wait
        // below runs to its frame limit and gives -1.
        auto done = [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError>) { loaded = std::move(ad); };
        if (format == AdFormat::Rewarded) {
            network.LoadRewarded("unit-r", {}, done);
        } else {
            network.LoadInterstitial("unit-i", {}, done);
        }
        EXPECT_GE(FramesUntil([&] { return loaded != nullptr; }), 0);
        if (!loaded) return nullptr;
        loaded->OnAdClicked.AddListener([this] { events.push_back("clicked"); });
        loaded->OnAdFullScreenContentClosed.AddListener([this] { events.push_back("closed"); });
        loaded->Show(std::move(onReward));
        Frame();
        return loaded;
    }

    // A missing object or Text gives a marker such as "<no Countdown>", so a failed comparison
    // says what was absent.
    std::string TextOf(const std::string& name) const {
        SceneObject* object = runtime.Find(name);
        Text* text = object ? object->GetComponent<Text>() : nullptr;
        return text ? text->text : "<no " + name + ">";
    }
};

TEST_F(SandboxOverlay, FullScreenAdIsMarkedCoversTheAppAndClosesFromItsButton) {
    // An app pop-up, which the ad must cover.
    SceneObject& popup = runtime.CreateObject("AppPopup");
    // 30 is under the 1000 expected of the overlay, so this pop-up stays beneath the ad.
    popup.AddComponent<Canvas>().sortingOrder = 30;
    SceneObject& panel = runtime.CreateObject("AppPanel", &popup.transform());
    panel.AddComponent<RectTransform>().FillParent();
    panel.AddComponent<Image>();

    auto ad = ShownAd(AdFormat::Interstitial);
    SceneObject* overlay = runtime.Find("SandboxAdOverlay");
    ASSERT_TRUE(overlay);
    // Being in the persistent scene keeps the overlay up when another scene loads.
    EXPECT_EQ(overlay->scene(), &runtime.persistentScene());
    auto* canvas = overlay->GetComponent<Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->sortingOrder, 1000);
    EXPECT_EQ(canvas->scaleMode, Canvas::ScaleMode::ScaleWithScreenSize);

    std::vector<std::string> texts;
    for (Text* text : overlay->GetComponentsInChildren<Text>()) texts.push_back(text->text);
    for (const char* expected : {"Test Ad", "Interstitial test ad", "Ad network sandbox", "unit-i"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    }
    EXPECT_FALSE(runtime.Find("Countdown")) << "only rewarded ads count down";

    // The backdrop takes the pointer everywhere, at any screen size.
    auto& ui = runtime.GetService<EventSystem>();
    // The size is set after the ad is up, so the backdrop has to follow it. The two points lie 5
    // pixels in from opposite corners of 1920 by 1080.
    runtime.screen() = Screen{1920, 1080, 1.0f};
    for (glm::vec2 point : {glm::vec2{5, 5}, glm::vec2{1915, 1075}}) {
        auto hits = ui.RaycastAll(point);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front()->gameObject().name, "Backdrop");
    }
    // The middle of the screen, where the ad's body must be hit before the backdrop.
    auto centre = ui.RaycastAll({960, 540});
    ASSERT_FALSE(centre.empty());
    EXPECT_EQ(centre.front()->gameObject().name, "SandboxAdBody");

    runtime.Find("SandboxAdBody")->GetComponent<Button>()->Click();
    SceneObject* close = runtime.Find("SandboxAdClose");
    ASSERT_TRUE(close);
    ASSERT_TRUE(close->GetComponent<Button>());
    close->GetComponent<Button>()->Click();
    // Closing takes effect inside the click: the ad and its overlay are gone with no step in
    // between, while both events wait for the next frame.
    EXPECT_FALSE(sandbox.shownAd());
    EXPECT_FALSE(runtime.Find("SandboxAdOverlay"));
    EXPECT_TRUE(events.empty());
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"clicked", "closed"}));
}

TEST_F(SandboxOverlay, RewardedAdShowsItsCountdownAndTheCloseOnlyAtTheEnd) {
    sandbox.behaviour().rewardSeconds = 3.0;
    bool rewarded = false;
    auto ad = ShownAd(AdFormat::Rewarded, [&](Reward) { rewarded = true; });
    EXPECT_EQ(TextOf("Headline"), "Rewarded test ad");
    EXPECT_EQ(TextOf("Countdown"), "Reward in 3 s");
    EXPECT_FALSE(runtime.Find("SandboxAdClose"));
    // About half of the 3 seconds remains, and the text shows 2, so the countdown rounds up.
    Run(1.5);
    EXPECT_EQ(TextOf("Countdown"), "Reward in 2 s");
    EXPECT_FALSE(runtime.Find("SandboxAdClose"));
    // At least one more frame must pass before the button appears. This asserts because the button
    // is dereferenced below.
    ASSERT_GE(FramesUntil([&] { return runtime.Find("SandboxAdClose") != nullptr; }), 1);
    EXPECT_EQ(TextOf("Countdown"), "Reward earned");
    Frame();
    EXPECT_TRUE(rewarded);
    runtime.Find("SandboxAdClose")->GetComponent<Button>()->Click();
    Frame();
    // The body was not clicked here, so no "clicked" comes first.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"closed"}));
}

TEST_F(SandboxOverlay, StaysUpAcrossSceneChangesAndIsReusedForTheNextAd) {
    runtime.RegisterScene(1, "Other", [](Runtime& rt) { rt.CreateObject("OtherRoot"); });
    auto first = ShownAd(AdFormat::Interstitial);
    SceneObject* overlay = runtime.Find("SandboxAdOverlay");
    ASSERT_TRUE(runtime.LoadScene(1));
    Frame();
    // Comparing addresses shows that this is the same object and not one rebuilt after the load.
    EXPECT_EQ(runtime.Find("SandboxAdOverlay"), overlay);
    sandbox.Close();

    auto second = ShownAd(AdFormat::Rewarded);
    // The second ad takes over the first one's object, so its texts must have been rewritten for
    // the new format and unit.
    EXPECT_EQ(runtime.Find("SandboxAdOverlay"), overlay);
    EXPECT_EQ(TextOf("Headline"), "Rewarded test ad");
    EXPECT_EQ(TextOf("AdUnit"), "unit-r");
}

}  // namespace
}  // namespace Engine::Sandbox
