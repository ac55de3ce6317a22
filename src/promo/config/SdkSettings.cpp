#include "promo/config/SdkSettings.h"

#include "engine/platform/AppSettings.h"

namespace KorvelSdk {

void DeclareSdkSettings(Engine::AppSettings& settings) {
    const SdkSettings defaults;
    settings.Declare("sdk.configUrl", std::string(),
                     "address of the promotion configuration; empty: the bundled promo/config.json");
    settings.Declare("sdk.configUrlIos", std::string(), "the configuration address for iOS builds (not used here)");
    settings.Declare("sdk.lastJson", std::string(),
                     "configuration text used before the first successful fetch; empty: the bundled file's text");
    settings.Declare("sdk.playStoreUrl", defaults.playStoreUrl, "store page link; {0} is the package id");
    settings.Declare("sdk.appStoreUrl", defaults.appStoreUrl, "iOS store page link; {0} is the store id");
    settings.Declare("sdk.showLoadingScreen", defaults.showLoadingScreen, "show the loading screen at start");
    settings.Declare("sdk.configMaxBytes", defaults.configMaxBytes, "largest configuration text fetched, in bytes");
    settings.Declare("sdk.cacheMaxBytes", defaults.cacheMaxBytes, "largest promotion video or icon fetched, in bytes");
    settings.Declare("sdk.connectTimeoutSeconds", defaults.connectTimeoutSeconds,
                     "how long the SDK's requests wait for a connection");
    settings.Declare("sdk.requestTimeoutSeconds", defaults.requestTimeoutSeconds,
                     "how long one SDK request may take in all");
}

SdkSettings SdkSettings::Read(const Engine::AppSettings& settings) {
    SdkSettings read;
    read.configUrl = settings.GetString("sdk.configUrl");
    read.configUrlIos = settings.GetString("sdk.configUrlIos");
    read.lastJson = settings.GetString("sdk.lastJson");
    read.playStoreUrl = settings.GetString("sdk.playStoreUrl");
    read.appStoreUrl = settings.GetString("sdk.appStoreUrl");
    read.showLoadingScreen = settings.GetBool("sdk.showLoadingScreen");
    if (settings.IsDeclared("debugLogging")) read.debugLogging = settings.GetBool("debugLogging");
    // Nonsense limits fall back to the defaults rather than disabling the downloads.
    const SdkSettings defaults;
    auto positive = [](auto value, auto fallback) { return value > 0 ? value : fallback; };
    read.configMaxBytes = positive(settings.GetInt("sdk.configMaxBytes"), defaults.configMaxBytes);
    read.cacheMaxBytes = positive(settings.GetInt("sdk.cacheMaxBytes"), defaults.cacheMaxBytes);
    read.connectTimeoutSeconds =
        positive(settings.GetDouble("sdk.connectTimeoutSeconds"), defaults.connectTimeoutSeconds);
    read.requestTimeoutSeconds =
        positive(settings.GetDouble("sdk.requestTimeoutSeconds"), defaults.requestTimeoutSeconds);
    return read;
}

}  // namespace KorvelSdk
