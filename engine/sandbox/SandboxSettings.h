#pragma once
// The sandbox ad SDKs' settings: fill rate, latency, rewarded countdown and forced failures.

namespace Engine {
class AppSettings;
}

namespace Engine::Sandbox {

struct AdBehaviour;

// Declares the "adSandbox.*" settings, each with the range or entries it takes.
void DeclareAdSandboxSettings(AppSettings& settings);
// The behaviour they describe (the declared rules have kept every value in range).
AdBehaviour ReadAdSandboxSettings(const AppSettings& settings);

}  // namespace Engine::Sandbox
