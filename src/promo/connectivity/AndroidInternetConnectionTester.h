#pragma once
// Asks the platform's connectivity service whether a network is connected (the desktop's answer:
// a network interface other than the loopback is up, or what the settings fix).

namespace Engine {
class Connectivity;
class Runtime;
}  // namespace Engine

namespace KorvelSdk {

class AndroidInternetConnectionTester {
public:
    static constexpr const char* TAG = "AndroidInternetChecker";
    static constexpr const char* CONNECTIVITY_SERVICE = "connectivity";

    // True when the service reports an active network that is connected or connecting.
    static bool IsInternetConnected(Engine::Runtime& runtime);
    // The platform's connectivity service, or none when the platform has not started one.
    static Engine::Connectivity* GetConnectivityManager(Engine::Runtime& runtime);
};

}  // namespace KorvelSdk
