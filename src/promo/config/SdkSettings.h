#pragma once
// The SDK's app settings: where the configuration comes from, the store link patterns and the
// limits of its downloads.

#include <cstdint>
#include <string>

namespace Engine {
class AppSettings;
}

namespace KorvelSdk {

// Declares the "sdk.*" settings. The log switch is the app's "debugLogging", declared elsewhere.
void DeclareSdkSettings(Engine::AppSettings& settings);

struct SdkSettings {
    std::string configUrl;     // empty: the bundled promo/config.json
    std::string configUrlIos;  // carried
    std::string lastJson;      // empty: the text of the bundled promo/config.json
    std::string playStoreUrl = "https://play.google.com/store/apps/details?id={0}";
    std::string appStoreUrl = "https://apps.apple.com/app/id{0}";
    bool showLoadingScreen = false;
    bool debugLogging = true;
    int64_t configMaxBytes = 1 << 20;
    int64_t cacheMaxBytes = 16 << 20;
    double connectTimeoutSeconds = 10.0;
    double requestTimeoutSeconds = 30.0;

    // The declared settings; "debugLogging" is read when declared.
    static SdkSettings Read(const Engine::AppSettings& settings);
};

}  // namespace KorvelSdk
