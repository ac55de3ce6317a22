/*
 * Declares the SDK's settings with their defaults and limits, and copies the current values into
 * one SdkSettings record. The limits exist only in the declarations, so Read checks nothing itself
 * and counts on DeclareSdkSettings having run on the same settings. The two functions are tied
 * together by the key strings alone: a new or renamed key has to be changed in both.
 */
#include "promo/config/SdkSettings.h"

#include "engine/platform/AppSettings.h"
#include "promo/config/ConfigJson.h"

namespace KorvelSdk {

namespace {

// Downloads are held in memory whole; the configuration is also kept in the key-value store.
constexpr int64_t kMaxConfigBytes = int64_t{256} << 20;
constexpr int64_t kMaxCacheBytes = int64_t{1} << 30;
// curl counts in milliseconds; a request may wait a day at most.
const Engine::SettingRule kTimeout = Engine::SettingRule::Number(0.001, 86400.0);

// Returns the complaint, or nullopt when the text is acceptable. Empty passes because it is the
// declared default and stands for the bundled file's text. Any other text goes through the real
// parser, whose record is dropped and whose error message is passed on.
std::optional<std::string> NotAConfiguration(const std::string& text) {
    if (text.empty()) return std::nullopt;
    auto parsed = ParseConfigText(text);
    if (parsed) return std::nullopt;
    return "is not a configuration: " + parsed.error().message;
}

}  // namespace

void DeclareSdkSettings(Engine::AppSettings& settings) {
    // A default-constructed record supplies the defaults, so the declared ones and those of a
    // fresh SdkSettings cannot drift apart.
    const SdkSettings defaults;
    settings.Declare("sdk.configUrl", std::string(),
                     "address of the promotion configuration; empty: the bundled promo/config.json");
    settings.Declare("sdk.configUrlIos", std::string(), "the configuration address for iOS builds (not used here)");
    settings.Declare("sdk.lastJson", std::string(),
                     "configuration text used before the first successful fetch; empty: the bundled file's text",
                     Engine::SettingRule::Text("empty, or the configuration as a JSON object", NotAConfiguration));
    settings.Declare("sdk.playStoreUrl", defaults.playStoreUrl, "store page link; {0} is the package id");
    settings.Declare("sdk.appStoreUrl", defaults.appStoreUrl, "iOS store page link; {0} is the store id");
    settings.Declare("sdk.showLoadingScreen", defaults.showLoadingScreen, "show the loading screen at start");
    // The lower limit of 1 rules out zero and negative sizes.
    settings.Declare("sdk.configMaxBytes", defaults.configMaxBytes, "largest configuration text fetched, in bytes",
                     Engine::SettingRule::Whole(1, kMaxConfigBytes));
    settings.Declare("sdk.cacheMaxBytes", defaults.cacheMaxBytes, "largest promotion video or icon fetched, in bytes",
                     Engine::SettingRule::Whole(1, kMaxCacheBytes));
    // Both timeouts share the rule. Its minimum of 0.001 is one millisecond; anything smaller
    // would become 0, which curl does not take as an immediate timeout.
    settings.Declare("sdk.connectTimeoutSeconds", defaults.connectTimeoutSeconds,
                     "how long the SDK's requests wait for a connection", kTimeout);
    settings.Declare("sdk.requestTimeoutSeconds", defaults.requestTimeoutSeconds,
                     "how long one SDK request may take in all", kTimeout);
}

// The declared rules keep every value in its range.
SdkSettings SdkSettings::Read(const Engine::AppSettings& settings) {
    SdkSettings read;
    read.configUrl = settings.GetString("sdk.configUrl");
    read.configUrlIos = settings.GetString("sdk.configUrlIos");
    read.lastJson = settings.GetString("sdk.lastJson");
    read.playStoreUrl = settings.GetString("sdk.playStoreUrl");
    read.appStoreUrl = settings.GetString("sdk.appStoreUrl");
    read.showLoadingScreen = settings.GetBool("sdk.showLoadingScreen");
    // This key is not declared above, so it is read only where something else has declared it;
    // otherwise the record keeps its default.
    if (settings.IsDeclared("debugLogging")) read.debugLogging = settings.GetBool("debugLogging");
    read.configMaxBytes = settings.GetInt("sdk.configMaxBytes");
    read.cacheMaxBytes = settings.GetInt("sdk.cacheMaxBytes");
    read.connectTimeoutSeconds = settings.GetDouble("sdk.connectTimeoutSeconds");
    read.requestTimeoutSeconds = settings.GetDouble("sdk.requestTimeoutSeconds");
    return read;
}

}  // namespace KorvelSdk
