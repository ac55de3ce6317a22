// The first screen and the SDK's loading overlay: the bar fills with the app's time, then shows
// "SUCCESS" and the hint; continuing before that does nothing, after it opens the editor (the
// first screen) or removes the overlay.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "promo/config/CustomLoding.h"
#include "promo/config/KorvelSdkManager.h"
#include "scenes/LoadingScene.h"
#include "screens/CustomLoding.h"

namespace {

constexpr const char* kEditorMarker = "the editor";

// Scene 0 as the app registers it, and a stand-in editor as scene 1.
class LoadingScreen : public ::testing::Test {
protected:
    // The in-memory store goes in before any scene loads, so the preferences are in place when the
    // scene is built. A fatal failure here keeps the test body from running, which is why the
    // tests use screen without checking it again.
    void SetUp() override {
        runtime.GetService<Engine::Platform>().SetPrefs(&store);
        runtime.RegisterScene(0, "Loading", Scenes::BuildLoadingScene);
        runtime.RegisterScene(1, "Editor", [](Engine::Runtime& rt) { rt.CreateObject(kEditorMarker); });
        ASSERT_TRUE(runtime.LoadScene(0).ok());
        screen = runtime.FindObjectOfType<CustomLoding>();
        ASSERT_NE(screen, nullptr);
    }

    // Reads through screen, so call it only while the loading scene is still loaded.
    bool HintShown() const { return screen->welcomeDoneText->gameObject().activeSelf(); }
    int scene() { return runtime.activeScene().buildIndex(); }

    // The ways a person continues.
    void Continue(const std::string& how) {
        // Anything other than "click" and "operation" is taken as a key name; a name that
        // KeyFromName does not know stops the helper with that name in the message.
        if (how == "click") {
            // The press is held for one frame and then released; the step at the end of the helper
            // is the frame that sees the release.
            input.Press({640.0f, 200.0f});
            runtime.Step(kFrame);
            input.Release();
        } else if (how == "operation") {
            auto called = runtime.GetService<Engine::OperationRegistry>().Call("CustomLoding.OnClickContinueButton");
            ASSERT_TRUE(called.ok()) << called.error().message;
        } else {
            auto key = Engine::KeyFromName(how);
            ASSERT_TRUE(key.has_value()) << how;
            input.KeyDown(*key);
            runtime.Step(kFrame);
            input.KeyUp(*key);
        }
        // For the operation this is the one frame that runs after the call, so a scene change it
        // asked for has time to happen before the caller looks.
        runtime.Step(kFrame);
    }

    static constexpr float kFrame = 1.0f / 60;
    // Declaration order matters: the runtime is given a pointer to the store, and members are
    // destroyed in reverse, so the store outlives it. The scripted input is built from the
    // runtime's own input service and therefore has to come after the runtime.
    Engine::SettingsStore store = Engine::SettingsStore::OpenInMemory();
    Engine::Runtime runtime;
    Engine::ScriptedInput input{runtime.GetService<Engine::Input>()};
    // Not owned. The object is gone once the editor scene opens, so do not use this pointer after
    // a successful Continue.
    CustomLoding* screen = nullptr;
};

struct ProgressCase {
    std::vector<float> frames;  // deltas from the app's start; the first is the screen's first frame
    const char* percent;
    // Elapsed time divided by the wait, held at 1 once the wait is over: 0.5 s of 8 s gives
    // 0.0625, and 30 s still gives 1.
    float fill;
};

TEST_F(LoadingScreen, TheBarFollowsTheAppsTimeUntilTheWaitIsOver) {
    // The fractions in the table below all divide by these 8 seconds; a new wait time means new
    // expected values.
    EXPECT_EQ(screen->welcomeWaitTime, 8.0f);
    EXPECT_FALSE(HintShown());
    const ProgressCase cases[] = {
        {{0.5f}, "6 %", 0.0625f},        {{2.0f}, "25 %", 0.25f},   {{2.0f, 5.99f}, "99 %", 7.99f / 8.0f},
        {{2.0f, 6.0f}, "SUCCESS", 1.0f}, {{8.0f}, "SUCCESS", 1.0f},  // past the wait on the first frame
        {{30.0f}, "SUCCESS", 1.0f},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.percent);
        // Time adds up within a runtime, so each case gets its own and starts from zero; the
        // fixture's runtime is not stepped in this test.
        Engine::Runtime fresh;
        fresh.RegisterScene(0, "Loading", Scenes::BuildLoadingScene);
        ASSERT_TRUE(fresh.LoadScene(0).ok());
        for (float delta : c.frames) fresh.Step(delta);
        CustomLoding& loading = *fresh.FindObjectOfType<CustomLoding>();
        EXPECT_EQ(loading.welcomePercentText->text, c.percent);
        EXPECT_NEAR(loading.welcomeProgress->fillAmount(), c.fill, 1e-4f);
        // The flag and the hint must switch in the same frame as the text, so one value derived
        // from the expected text checks both.
        const bool done = std::string(c.percent) == "SUCCESS";
        EXPECT_EQ(loading.welcomeDone, done);
        EXPECT_EQ(loading.welcomeDoneText->gameObject().activeSelf(), done);
    }
}

TEST_F(LoadingScreen, OnceDoneItLeavesTheScreenAlone) {
    // Nine seconds in a single frame passes the 8-second wait.
    runtime.Step(9.0f);
    ASSERT_TRUE(screen->welcomeDone);
    // Values the screen would not write itself at this point. If it still updated after finishing,
    // the next frame would put back "SUCCESS" and a full bar.
    screen->welcomePercentText->text = "changed";
    screen->welcomeProgress->SetFillAmount(0.5f);
    runtime.Step(kFrame);
    EXPECT_EQ(screen->welcomePercentText->text, "changed");
    EXPECT_EQ(screen->welcomeProgress->fillAmount(), 0.5f);
    EXPECT_TRUE(HintShown());
}

TEST_F(LoadingScreen, BuildsWhatAPersonSees) {
    runtime.Step(kFrame);
    for (const char* name : {"AppName", "Subtitle", "Percent", "ProgressTrack", "Progress", "LoadingBackground"}) {
        EXPECT_NE(runtime.Find(name), nullptr) << name;
    }
    EXPECT_EQ(runtime.Find("AppName")->GetComponent<Engine::Text>()->text, "Dorvane");
    EXPECT_EQ(screen->welcomeDoneText->text, "Click to continue");
    EXPECT_EQ(screen->welcomeProgress->type, Engine::Image::Type::Filled);
    EXPECT_EQ(screen->welcomeProgress->fillMethod, Engine::Image::FillMethod::Horizontal);
    // The background takes the whole screen, so a click anywhere continues.
    Engine::Rect all = runtime.Find("LoadingBackground")->GetComponent<Engine::RectTransform>()->GetScreenRect();
    // The click in Continue lands at (640, 200), which is inside this rectangle but aims at no
    // particular widget.
    EXPECT_EQ(all, Engine::Rect(0.0f, 0.0f, 1280.0f, 720.0f));
}

class LoadingContinue : public LoadingScreen, public ::testing::WithParamInterface<const char*> {};

// The parameter is one of the ways Continue understands, and the same way is tried before and
// after the wait, so the difference comes from the time alone.
TEST_P(LoadingContinue, DoesNothingBeforeTheWaitAndOpensTheEditorAfterIt) {
    runtime.Step(2.0f);
    Continue(GetParam());
    EXPECT_EQ(scene(), 0);
    EXPECT_EQ(runtime.Find(kEditorMarker), nullptr);

    // The first 2 s, the one or two frames inside Continue and these 6 s together pass the
    // 8-second wait.
    runtime.Step(6.0f);
    ASSERT_TRUE(screen->welcomeDone);
    Continue(GetParam());
    EXPECT_EQ(scene(), 1);
    EXPECT_NE(runtime.Find(kEditorMarker), nullptr);
    EXPECT_EQ(runtime.FindObjectOfType<CustomLoding>(true), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, LoadingContinue, ::testing::Values("operation", "click", "Return", "Space"));

// The SDK manager as the app builds it with the loading screen switched on; its configuration
// fetch has no address and fails, logged.
struct SdkCase {
    // With 0 the default stays, and the first case then expects "20 %" after 1 s, which fits a
    // default of 5 s.
    float loadingTime;  // 0: the manager's own
    float at;
    const char* percent;
};

class SdkLoadingOverlay : public ::testing::TestWithParam<SdkCase> {
protected:
    void SetUp() override {
        runtime.GetService<Engine::Platform>().SetPrefs(&store);
        // The batch lasts until SetUp returns, so creating the manager and giving it its settings
        // fall into one batch, although the settings are written after AddComponent.
        Engine::Runtime::Batch batch(runtime);
        manager = &runtime.CreateObject("KorvelSdkManager").AddComponent<KorvelSdk::KorvelSdkManager>();
        manager->ShowLoadingScreen = true;
        manager->LoadingPanel = Scenes::BuildSdkLoadingPanel;
        if (GetParam().loadingTime > 0.0f) manager->LoadingTime = GetParam().loadingTime;
    }

    // Hands back the result of the call itself, after one more frame in which a requested removal
    // can take effect.
    Engine::Result<void> Continue() {
        auto called = runtime.GetService<Engine::OperationRegistry>().Call("SdkLoading.OnClickContinueButton");
        runtime.Step(1.0f / 60);
        return called;
    }

    Engine::SettingsStore store = Engine::SettingsStore::OpenInMemory();
    Engine::Runtime runtime;
    KorvelSdk::KorvelSdkManager* manager = nullptr;
};

// The percentage is cut here too: 2.9 s of 3 s is 96.67 and reads "96 %".
TEST_P(SdkLoadingOverlay, WaitsTheManagersLoadingTimeThenGoesOnContinue) {
    const SdkCase& c = GetParam();
    auto* overlay = runtime.FindObjectOfType<KorvelSdk::CustomLoding>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->transform().IsChildOf(manager->transform()));
    // The overlay is removed during the test, so its raw pointer cannot tell whether it still
    // exists; the weak reference turns empty instead.
    Engine::WeakRef<Engine::SceneObject> object(&overlay->gameObject());

    runtime.Step(c.at);
    EXPECT_EQ(overlay->welcomeWaitTime, manager->LoadingTime);
    EXPECT_EQ(overlay->welcomePercentText->text, c.percent);
    // An early call still reports ok, because the operation is registered and runs; that it
    // changed nothing is shown by the object being alive on the next line.
    EXPECT_TRUE(Continue().ok());
    ASSERT_TRUE(object);

    // A whole loading time on top of what has already passed, so the wait is over in each case.
    runtime.Step(manager->LoadingTime);
    EXPECT_EQ(overlay->welcomePercentText->text, "SUCCESS");
    EXPECT_TRUE(overlay->welcomeDoneText->gameObject().activeSelf());
    EXPECT_TRUE(Continue().ok());
    // From here on overlay points at a removed object and must not be read.
    EXPECT_FALSE(object) << "the overlay is still there";
    EXPECT_NE(KorvelSdk::KorvelSdkManager::Instance(runtime), nullptr);
    // The operation leaves the registry together with the overlay, while the manager that owned it
    // stays.
    EXPECT_FALSE(runtime.GetService<Engine::OperationRegistry>().Has("SdkLoading.OnClickContinueButton"));
}

INSTANTIATE_TEST_SUITE_P(Times, SdkLoadingOverlay,
                         ::testing::Values(SdkCase{0.0f, 1.0f, "20 %"}, SdkCase{3.0f, 1.0f, "33 %"},
                                           SdkCase{3.0f, 2.9f, "96 %"}));

TEST(SdkLoading, ABackgroundLoadIsOnlyRecordedWithItsActivationHeld) {
    Engine::Runtime runtime;
    auto& overlay = runtime.CreateObject("SdkLoading").AddComponent<KorvelSdk::CustomLoding>();
    EXPECT_FALSE(overlay.asyncLoad.has_value());
    // No frame is stepped here: the call alone fills asyncLoad with build index 1 and activation
    // switched off, and no scene is registered in this runtime.
    overlay.LoadSceneAsync();
    ASSERT_TRUE(overlay.asyncLoad.has_value());
    EXPECT_EQ(overlay.asyncLoad->buildIndex, 1);
    EXPECT_FALSE(overlay.asyncLoad->allowSceneActivation);
}

}  // namespace
