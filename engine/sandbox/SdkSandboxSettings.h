#pragma once
// Settings of the consent and analytics stand-ins: the consent status a start finds, whether a
// form is available, forced errors at each step, and whether analytics events are written.

namespace Engine {
class AppSettings;
}

namespace Engine::Sandbox {

struct ConsentBehaviour;

// Declares the "consentSandbox.*" and "analyticsSandbox.*" settings.
void DeclareSdkSandboxSettings(AppSettings& settings);
ConsentBehaviour ReadConsentSandboxSettings(const AppSettings& settings);
bool ReadAnalyticsSandboxEnabled(const AppSettings& settings);

}  // namespace Engine::Sandbox
