// The consent flow at start against the consent SDK sandbox: the form is shown while consent is
// required, the choice is kept in the settings store for the next start, the menu's correction
// shows the form again, every SDK error ends the flow with an error-level log, and ads are asked
// for as non-personalised until consent allows otherwise.

#include <gtest/gtest.h>

#include "SdkExtrasFixture.h"
#include "engine/sandbox/AdNetwork.h"

namespace {

using Engine::Sandbox::ConsentChoice;
using Engine::Sandbox::ConsentStatus;

// Tests with a single start use the inherited fixture directly. Those that need several starts, or
// one per case, create their own SdkExtrasFixture objects and leave the inherited one unbuilt.
class ConsentFlowTest : public ::testing::Test, protected SdkExtrasFixture {};

// The region is what the sandbox is told to report. The other two fields are what must be seen
// after the start: whether the form is up, and the name of the resulting status.
struct StartCase {
    ConsentStatus region;
    bool formShown;
    const char* status;
};

TEST_F(ConsentFlowTest, TheFormIsShownAtStartOnlyWhileConsentIsRequired) {
    const StartCase cases[] = {
        {ConsentStatus::Required, true, "required"},
        {ConsentStatus::NotRequired, false, "notRequired"},
        {ConsentStatus::Obtained, false, "obtained"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.status);
        // A fresh fixture for each case keeps forms and log lines from carrying over. The region
        // is set before Build, which starts the flow.
        SdkExtrasFixture start;
        start.options.consent.regionStatus = c.region;
        start.Build();
        // The form is loaded in all three cases, so a held form is a usable signal even where
        // nothing is shown. The two extra steps give the flow time to show it before its absence
        // is checked.
        ASSERT_TRUE(start.RunUntil([&] { return start.ump()._consentForm != nullptr; }));
        start.Step(2);
        EXPECT_EQ(start.consent().formShown(), c.formShown);
        EXPECT_STREQ(Engine::Sandbox::ConsentStatusName(start.consent().GetConsentStatus()), c.status);
        EXPECT_TRUE(start.log.Contains("UMP Start"));
        EXPECT_TRUE(start.log.Contains("UMP LoadConsentForm"));
        // Not required: the correction still shows the loaded form.
        if (!c.formShown) {
            start.ump().ShowConsentFromForCorrection();
            EXPECT_TRUE(start.consent().formShown());
            EXPECT_TRUE(start.log.Contains("_ConsentStatus"));
        }
    }
}

TEST_F(ConsentFlowTest, TheChoiceIsKeptForTheNextStartAndCanBeChangedFromTheMenu) {
    // Declared outside the inner block so that it outlives both fixtures. The store is the one
    // thing the two starts share.
    Engine::SettingsStore shared = Engine::SettingsStore::OpenInMemory();
    {
        SdkExtrasFixture first(&shared);
        first.Build();
        ASSERT_TRUE(first.RunUntil([&] { return first.consent().formShown(); }));
        EXPECT_FALSE(first.consent().CanRequestPersonalizedAds());
        first.Call("ConsentForm.Consent");
        EXPECT_FALSE(first.consent().formShown());
        // Dismissed: a fresh form is loaded and, consent obtained now, held but not shown.
        ASSERT_TRUE(first.RunUntil([&] { return first.consent().formsLoaded() == 2; }));
        first.Step(10);
        EXPECT_FALSE(first.consent().formShown());
        EXPECT_TRUE(first.log.Contains("UMP OnShowForm"));
        EXPECT_TRUE(first.consent().CanRequestPersonalizedAds());
    }
    EXPECT_EQ(shared.GetString(Scenes::kConsentChoiceKey), "consent");

    SdkExtrasFixture second(&shared);
    second.Build();
    // The second fixture keeps the same default options under which the first one had to ask, so
    // an obtained status can come only from the stored choice.
    ASSERT_TRUE(second.RunUntil([&] { return second.ump()._consentForm != nullptr; }));
    second.Step(5);
    EXPECT_FALSE(second.consent().formShown());
    EXPECT_EQ(second.consent().GetConsentStatus(), ConsentStatus::Obtained);

    second.ump().ShowConsentFromForCorrection();
    ASSERT_TRUE(second.consent().formShown());
    second.Call("ConsentForm.ManageOptions");
    EXPECT_TRUE(second.consent().manageOptionsShown());
    EXPECT_TRUE(second.consent().personalisedAdsSwitch());  // as the kept choice has it
    // The switch starts on, so one toggle turns it off, and confirming stores "manage:0", with 0
    // for the switch being off.
    second.Call("ConsentForm.TogglePersonalisedAds");
    second.Call("ConsentForm.ConfirmChoices");
    EXPECT_FALSE(second.consent().formShown());
    EXPECT_EQ(shared.GetString(Scenes::kConsentChoiceKey), "manage:0");
    EXPECT_FALSE(second.consent().CanRequestPersonalizedAds());
}

TEST_F(ConsentFlowTest, AFormClosedWithoutAChoiceIsShownAgainWhileConsentIsRequired) {
    Build();
    ASSERT_TRUE(RunUntil([&] { return consent().formShown(); }));
    // Closing without choosing leaves the status at required, so the flow loads a second form and
    // shows it. That is why both counters reach 2.
    EXPECT_TRUE(consent().CloseForm());
    EXPECT_FALSE(consent().formShown());
    ASSERT_TRUE(RunUntil([&] { return consent().formShown(); }));
    EXPECT_EQ(consent().formsShown(), 2);
    EXPECT_EQ(consent().formsLoaded(), 2);
    EXPECT_EQ(consent().GetConsentStatus(), ConsentStatus::Required);
    // Answered, the loop ends.
    consent().Choose(ConsentChoice::DoNotConsent);
    // Two seconds leave room for a third form to turn up. The shown count staying at 2 proves that
    // the answer ended the repetition.
    RunFor(2.0);
    EXPECT_FALSE(consent().formShown());
    EXPECT_EQ(consent().formsShown(), 2);
    EXPECT_EQ(store.GetString(Scenes::kConsentChoiceKey), "doNotConsent");
    EXPECT_FALSE(consent().CanRequestPersonalizedAds());
}

// Here force changes one setting of the sandbox before the start. The last two fields say how far
// the flow got: the number of forms loaded, and whether one is still held at the end.
struct ErrorCase {
    const char* step;
    std::function<void(Engine::Sandbox::ConsentBehaviour&)> force;
    int formsLoaded;
    bool formHeld;
};

TEST_F(ConsentFlowTest, AnErrorAtAnyStepEndsTheFlowWithAnErrorLog) {
    const ErrorCase cases[] = {
        {"update", [](auto& b) { b.failUpdate = true; }, 0, false},
        {"no form available", [](auto& b) { b.formAvailable = false; }, 0, false},
        {"load", [](auto& b) { b.failLoad = true; }, 0, false},
        {"show", [](auto& b) { b.failShow = true; }, 1, true},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.step);
        SdkExtrasFixture start;
        c.force(start.options.consent);
        start.Build();
        // A fixed time is used because there is no event to wait for. It also leaves room for a
        // retry, which the loaded count would reveal: the show case must stay at 1, with its form
        // still held.
        start.RunFor(3.0);
        EXPECT_FALSE(start.consent().formShown());
        EXPECT_EQ(start.consent().formsLoaded(), c.formsLoaded);
        EXPECT_EQ(start.ump()._consentForm != nullptr, c.formHeld);
        // An unavailable form is no error: the flow just has nothing to load.
        bool errorLogged = start.log.Count(Engine::Log::Level::Error) > 0;
        EXPECT_EQ(errorLogged, std::string(c.step) != "no form available");
        if (std::string(c.step) == "show") {
            EXPECT_TRUE(start.log.Contains("UMP OnShowForm"));
        }
    }
}

TEST_F(ConsentFlowTest, WithoutALoadedFormTheCorrectionShowsNothing) {
    options.consent.failLoad = true;
    Build();
    RunFor(2.0);
    Call("KvUmpManager.ShowConsentFromForCorrection");
    // The first line proves that the call arrived. The second is logged when a held form is really
    // shown, so its absence means the call stopped before that.
    EXPECT_TRUE(log.Contains("ShowConsentFromForCorrection"));
    EXPECT_FALSE(log.Contains("_ConsentStatus"));
    EXPECT_FALSE(consent().formShown());
}

TEST_F(ConsentFlowTest, AdsAreAskedForAsNonPersonalisedUntilConsentAllowsIt) {
    Build();
    ASSERT_TRUE(RunUntil([&] { return consent().formShown(); }));
    auto& network = runtime.GetService<Engine::Sandbox::AdNetwork>();
    auto& sandbox = runtime.GetService<Engine::Sandbox::AdSandbox>();
    network.LoadNative("before", {}, nullptr);
    consent().Choose(ConsentChoice::Consent);
    network.LoadNative("after", {}, nullptr);
    // The sandbox notes the personalisation of a request when it is made, in request order. The
    // load made while the form was open gives false, and the one after the choice gives true.
    EXPECT_EQ(sandbox.loadPersonalisation(), (std::vector<bool>{false, true}));
}

}  // namespace
