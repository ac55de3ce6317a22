// The SDK's parts in the editor scene: one no-connection pop-up whichever check finds the
// connection down, the menu's Privacy choices showing the consent form, the native card in the
// menu.

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "core/CameraController.h"
#include "engine/sandbox/ConsentSdk.h"
#include "promo/connectivity/InternetCheckingManager.h"
#include "scenes/SdkExtras.h"
#include "screens/MasterCanvas.h"
#include "screens/MenuCanvas.h"

namespace {

class EditorSdkExtrasTest : public ::testing::Test, protected EditorFixture {
protected:
    void SetUp() override {
        Scenes::SdkExtrasOptions options;
        options.consent.regionStatus = Engine::Sandbox::ConsentStatus::NotRequired;
        {
            Engine::Runtime::Batch batch(runtime);
            Scenes::BuildSdkExtras(runtime, options);
            Scenes::BuildEditor(runtime, {});
            Scenes::BuildEditorNativeAds(runtime);
        }
        Step();
    }
    int NoConnectionPopUpsShown() {
        auto* check = KorvelSdk::InternetCheckingManager::Instance(runtime);
        int shown = check->ownPopUp && check->ownPopUp->ActiveInHierarchy() ? 1 : 0;
        auto* main = parts().masterCanvas->internetconnectionPopup;
        return shown + (main && main->ActiveInHierarchy() ? 1 : 0);
    }
};

TEST_F(EditorSdkExtrasTest, BothChecksShareTheMainScreensPopUp) {
    runtime.GetService<Engine::Connectivity>().SetOverride(Engine::NetworkReachability::NotReachable);
    for (int second = 0; second < 12; ++second) {
        RunFor(1.0f);
        EXPECT_LE(NoConnectionPopUpsShown(), 1) << "at " << second << " s";
    }
    EXPECT_EQ(NoConnectionPopUpsShown(), 1);
    EXPECT_TRUE(parts().masterCanvas->internetconnectionPopup->activeSelf());
    // Back online: the probe takes it down again.
    runtime.GetService<Engine::Connectivity>().SetOverride(Engine::NetworkReachability::Reachable);
    RunFor(6.0f);
    EXPECT_EQ(NoConnectionPopUpsShown(), 0);
}

TEST_F(EditorSdkExtrasTest, PrivacyChoicesInTheMenuShowsTheConsentForm) {
    auto& consent = runtime.GetService<Engine::Sandbox::ConsentSdk>();
    RunFor(1.0f);
    ASSERT_FALSE(consent.formShown());  // not required: nothing at start
    Call("MenuCanvas.Show");
    Call("MenuCanvas.ClickButtonPrivacyChoices");
    EXPECT_TRUE(consent.formShown());
    EXPECT_FALSE(parts().menuCanvas->gameObject().activeSelf());
}

// The consent form is modal: nothing behind it turns or hears a shortcut until it is answered.
TEST_F(EditorSdkExtrasTest, NothingBehindTheConsentFormMovesOrHearsAKey) {
    auto& consent = runtime.GetService<Engine::Sandbox::ConsentSdk>();
    RunFor(1.0f);
    Call("MenuCanvas.Show");
    Call("MenuCanvas.ClickButtonPrivacyChoices");
    Step();
    ASSERT_TRUE(consent.formShown());
    const float yaw = parts().camera->x;
    const glm::vec2 backdrop{1260.0f, 20.0f};
    Press(backdrop);
    MoveTo(backdrop + glm::vec2(-30.0f, 0.0f));
    MoveTo(backdrop + glm::vec2(-60.0f, 0.0f));
    Release();
    EXPECT_NEAR(parts().camera->x, yaw, 1e-4f) << "a drag behind the form turned the camera";
    input.KeyDown(Engine::KeyCode::M);
    Step();
    input.KeyUp(Engine::KeyCode::M);
    Step();
    EXPECT_FALSE(parts().menuCanvas->gameObject().activeSelf()) << "M opened the menu behind the form";
}

}  // namespace
