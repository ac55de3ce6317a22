// The consent SDK sandbox on its own: the status an update finds, the errors of each step, the
// form's controls, and the settings that drive it.

#include <gtest/gtest.h>

#include "SandboxHarness.h"
#include "engine/platform/AppSettings.h"
#include "engine/sandbox/ConsentSdk.h"
#include "engine/sandbox/SdkSandboxSettings.h"

namespace Engine::Sandbox {
namespace {

// The helpers make the SDK's delayed answers look like plain return values: they ask, run frames
// for the latency plus 0.05 s, and hand back what the callback received. The latency is read from
// the behaviour on each call, so a test may change it.
class ConsentSdkTest : public SandboxHarness {
protected:
    ConsentSdk& consent = runtime.GetService<ConsentSdk>();

    std::optional<FormError> Update() {
        // Starts as an error because an empty result means success. An update that never answers
        // then reads as a failure.
        std::optional<FormError> result{FormError{-1, "not answered"}};
        // The callback writes to a local variable, so it has to run before this function returns.
        consent.RequestConsentInfoUpdate({}, [&](std::optional<FormError> error) { result = error; });
        Run(consent.behaviour().latencySeconds + 0.05);
        return result;
    }
    std::shared_ptr<ConsentForm> Load(std::optional<FormError>* error = nullptr) {
        std::shared_ptr<ConsentForm> form;
        consent.LoadConsentForm([&](std::shared_ptr<ConsentForm> loaded, std::optional<FormError> failed) {
            form = loaded;
            // Also written on success, which clears an error left over from an earlier failed
            // load.
            if (error) *error = failed;
        });
        Run(consent.behaviour().latencySeconds + 0.05);
        return form;
    }
};

// A kept choice counts only where consent is required: there any of the three choices gives
// Obtained, and the choice decides on personalised ads. In a NotRequired region a kept
// "doNotConsent" changes nothing and ads stay personalised.
TEST_F(ConsentSdkTest, TheUpdateFindsTheRegionsStatusOrAKeptChoice) {
    const struct {
        ConsentStatus region;
        std::string kept;
        ConsentStatus found;
        bool personalised;
    } cases[] = {
        {ConsentStatus::Required, "", ConsentStatus::Required, false},
        {ConsentStatus::Required, "consent", ConsentStatus::Obtained, true},
        {ConsentStatus::Required, "doNotConsent", ConsentStatus::Obtained, false},
        {ConsentStatus::Required, "manage:1", ConsentStatus::Obtained, true},
        {ConsentStatus::NotRequired, "doNotConsent", ConsentStatus::NotRequired, true},
        {ConsentStatus::Obtained, "", ConsentStatus::Obtained, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ConsentStatusName(c.region)) + " / " + c.kept);
        Runtime start;  // a start of its own for each case
        auto& sdk = start.GetService<ConsentSdk>();
        std::string kept = c.kept;
        // The store is a pair of functions, one to read the choice and one to write it. It is set
        // before the update, which is the step that looks the choice up.
        sdk.SetChoiceStore([&] { return kept; }, [&](const std::string& choice) { kept = choice; });
        sdk.behaviour().regionStatus = c.region;
        EXPECT_EQ(sdk.GetConsentStatus(), ConsentStatus::Unknown);
        bool answered = false;
        sdk.RequestConsentInfoUpdate({}, [&](std::optional<FormError> error) { answered = !error; });
        start.RunFrames(20, kFrame);
        ASSERT_TRUE(answered);
        EXPECT_EQ(sdk.GetConsentStatus(), c.found);
        EXPECT_EQ(sdk.CanRequestPersonalizedAds(), c.personalised);
    }
}

// One form goes through its whole life here, so the order of the steps matters: each failure
// switch stays on until it is turned off, and a form can be loaded only after an update has
// succeeded.
TEST_F(ConsentSdkTest, EachStepFailsOnDemandAndAFormIsShownOneAtATime) {
    std::optional<FormError> error;
    EXPECT_EQ(Load(&error), nullptr);  // before any update: no form
    ASSERT_TRUE(error.has_value());

    consent.behaviour().failUpdate = true;
    EXPECT_TRUE(Update().has_value());
    EXPECT_FALSE(consent.IsConsentFormAvailable());
    consent.behaviour().failUpdate = false;
    EXPECT_FALSE(Update().has_value());
    EXPECT_TRUE(consent.IsConsentFormAvailable());

    consent.behaviour().failLoad = true;
    EXPECT_EQ(Load(&error), nullptr);
    consent.behaviour().failLoad = false;
    auto form = Load(&error);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(error.has_value());

    // Collects the answers in order of arrival. The refused second show answers first, since the
    // first one waits for a choice.
    std::vector<std::optional<FormError>> dismissals;
    form->Show([&](std::optional<FormError> e) { dismissals.push_back(e); });
    EXPECT_TRUE(consent.formShown());  // up at once: nothing behind it can be used
    form->Show([&](std::optional<FormError> e) { dismissals.push_back(e); });
    Run(0.3);
    ASSERT_EQ(dismissals.size(), 1u);
    EXPECT_EQ(dismissals[0]->code, 3);  // the second show, while the form is up
    EXPECT_TRUE(consent.Choose(ConsentChoice::DoNotConsent));
    // This refused choice must not replace the earlier one, which storedChoice confirms below.
    EXPECT_FALSE(consent.Choose(ConsentChoice::Consent));  // nothing up any more
    Run(0.3);
    ASSERT_EQ(dismissals.size(), 2u);
    EXPECT_FALSE(dismissals[1].has_value());
    EXPECT_EQ(consent.storedChoice(), "doNotConsent");

    consent.behaviour().failShow = true;
    // The same form object is shown again. A failed show puts nothing on screen but still calls
    // back, with an error.
    form->Show([&](std::optional<FormError> e) { dismissals.push_back(e); });
    EXPECT_FALSE(consent.formShown());
    Run(0.3);
    ASSERT_EQ(dismissals.size(), 3u);
    EXPECT_TRUE(dismissals[2].has_value());
}

TEST_F(ConsentSdkTest, TheSettingsDriveTheSandbox) {
    AppSettings settings;
    DeclareSdkSandboxSettings(settings);
    ASSERT_TRUE(settings.LoadText(R"({"consentSandbox.status": "notRequired", "consentSandbox.failLoad": true})", "test").ok());
    ConsentBehaviour read = ReadConsentSandboxSettings(settings);
    EXPECT_EQ(read.regionStatus, ConsentStatus::NotRequired);
    EXPECT_TRUE(read.failLoad);
    EXPECT_FALSE(read.failUpdate);
    // An unknown status makes the load fail and is not mapped to some default.
    EXPECT_FALSE(settings.LoadText(R"({"consentSandbox.status": "maybe"})", "test").ok());
    // The text never mentions analytics, so this is the default: enabled.
    EXPECT_TRUE(ReadAnalyticsSandboxEnabled(settings));
}

}  // namespace
}  // namespace Engine::Sandbox
