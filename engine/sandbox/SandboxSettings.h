#pragma once
// The sandbox ad SDKs' settings: fill rate, latency, rewarded countdown and forced failures.

namespace Engine {
class AppSettings;
}

namespace Engine::Sandbox {

struct AdBehaviour;

// Declares the "adSandbox.*" settings.
void DeclareAdSandboxSettings(AppSettings& settings);
// The behaviour they describe; values out of range fall back to the defaults (logged).
AdBehaviour ReadAdSandboxSettings(const AppSettings& settings);

}  // namespace Engine::Sandbox
