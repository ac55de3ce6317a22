#include "engine/sandbox/SdkSandboxSettings.h"

#include <string>

#include "engine/platform/AppSettings.h"
#include "engine/sandbox/ConsentSdk.h"

namespace Engine::Sandbox {

namespace {

constexpr const char* kStatus = "consentSandbox.status";
constexpr const char* kFormAvailable = "consentSandbox.formAvailable";
constexpr const char* kLatency = "consentSandbox.latencySeconds";
constexpr const char* kFailUpdate = "consentSandbox.failUpdate";
constexpr const char* kFailLoad = "consentSandbox.failLoad";
constexpr const char* kFailShow = "consentSandbox.failShow";
constexpr const char* kAnalytics = "analyticsSandbox.enabled";

}  // namespace

void DeclareSdkSandboxSettings(AppSettings& settings) {
    // The three words accepted here must match those compared in ReadConsentSandboxSettings. A
    // word added only to this rule would be read there as required.
    settings.Declare(kStatus, std::string("required"),
                     "sandbox consent: what a user who has not chosen yet needs: required (the form is shown at "
                     "start), notRequired, or obtained (as if chosen before)",
                     SettingRule::OneOf({"required", "notRequired", "obtained"}));
    settings.Declare(kFormAvailable, true, "sandbox consent: a consent form is available to load");
    // The upper limit is one hour.
    settings.Declare(kLatency, 0.2, "sandbox consent: seconds before each answer of the consent SDK",
                     SettingRule::Number(0.0, 3600.0));
    settings.Declare(kFailUpdate, false, "sandbox consent: the consent information update fails");
    settings.Declare(kFailLoad, false, "sandbox consent: loading a form fails");
    settings.Declare(kFailShow, false, "sandbox consent: showing a form fails");
    settings.Declare(kAnalytics, true,
                     "sandbox analytics: append the analytics events to analytics_events.jsonl in the data folder");
}

ConsentBehaviour ReadConsentSandboxSettings(const AppSettings& settings) {
    ConsentBehaviour behaviour;
    std::string status = settings.GetString(kStatus);
    // Only two words are tested; anything else falls through to Required, which is also the
    // default. The comparison is case-sensitive, so the spelling "notRequired" matters.
    behaviour.regionStatus = status == "notRequired" ? ConsentStatus::NotRequired
                             : status == "obtained"  ? ConsentStatus::Obtained
                                                     : ConsentStatus::Required;
    behaviour.formAvailable = settings.GetBool(kFormAvailable);
    behaviour.latencySeconds = settings.GetDouble(kLatency);
    behaviour.failUpdate = settings.GetBool(kFailUpdate);
    behaviour.failLoad = settings.GetBool(kFailLoad);
    behaviour.failShow = settings.GetBool(kFailShow);
    return behaviour;
}

bool ReadAnalyticsSandboxEnabled(const AppSettings& settings) { return settings.GetBool(kAnalytics); }

}  // namespace Engine::Sandbox
