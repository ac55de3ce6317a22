// What each of the app's settings takes: every declared default within its rule, every value
// outside it refused by name, wherever it comes from.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AppConfig.h"
#include "engine/core/Log.h"
#include "engine/platform/AppSettings.h"
#include "promo/ads/AdSettings.h"
#include "promo/config/SdkSettings.h"

namespace {

// Builds a fresh settings object holding the app's declarations and returns it by value, so a Set
// or LoadText in one test can't leak into another.
Engine::AppSettings AppDeclared() {
    Engine::AppSettings settings;
    AppConfig::DeclareSettings(settings);
    return settings;
}

TEST(AppSettingRules, EveryDefaultIsAllowedByItsRule) {
    Engine::Log::Capture log;
    Engine::AppSettings settings = AppDeclared();
    // The capture is opened before the declarations run, so an error logged while declaring is
    // counted here.
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 0u) << log.Text();
    // Each default, given back as a value, is taken again.
    for (const Engine::SettingDescription& item : settings.Describe()) {
        SCOPED_TRACE(item.key);
        // The default is spliced in without added quotes, so defaultValue has to be a JSON literal
        // already: 40 gives {"ads.reloadTime": 40}, while a string default must bring its own
        // quotes.
        std::string file = "{\"" + item.key + "\": " + item.defaultValue + "}";
        auto loaded = settings.LoadText(file, "defaults");
        EXPECT_TRUE(loaded) << loaded.error().message;
    }
}

TEST(AppSettingRules, EveryNumberAndClosedStringHasARule) {
    Engine::AppSettings settings = AppDeclared();
    // Numbers are recognised by their type, but string settings with a rule are listed by hand. A
    // new one has to be added here, or the comparison below fails for it.
    const std::string closed[] = {"logLevel", "internetReachability", "sdk.lastJson", "adSandbox.failLoads",
                                  "adSandbox.failShows", "consentSandbox.status", "connectivity.probeUrl"};
    for (const Engine::SettingDescription& item : settings.Describe()) {
        bool number = item.type == "int" || item.type == "double";
        bool listed = std::find(std::begin(closed), std::end(closed), item.key) != std::end(closed);
        // The equality works in both directions: a number without a rule fails, and so does a free
        // string or a switch that has a rule but isn't listed.
        EXPECT_EQ(!item.allowed.empty(), number || listed) << item.key << ": " << item.allowed;
    }
}

TEST(AppSettingRules, TheChosenRanges) {
    Engine::AppSettings settings = AppDeclared();
    // The rule texts are compared word for word, so rewording a rule breaks this table as surely
    // as moving a limit. The two byte limits are 256 and 1024 times 1048576.
    const std::pair<const char*, const char*> expected[] = {
        {"logLevel", "one of info, error, off"},
        {"internetReachability", "one of auto, online, offline"},
        {"sdk.configMaxBytes", "a whole number from 1 to 268435456"},
        {"sdk.cacheMaxBytes", "a whole number from 1 to 1073741824"},
        {"sdk.connectTimeoutSeconds", "a number from 0.001 to 86400"},
        {"sdk.requestTimeoutSeconds", "a number from 0.001 to 86400"},
        {"ads.reloadTime", "a whole number from 1 to 86400"},
        {"adSandbox.fillRate", "a number from 0 to 1"},
        {"adSandbox.latencySeconds", "a number from 0 to 3600"},
        {"adSandbox.rewardSeconds", "a number from 0 to 3600"},
        {"consentSandbox.status", "one of required, notRequired, obtained"},
        {"consentSandbox.latencySeconds", "a number from 0 to 3600"},
        {"connectivity.probeUrl", "empty or an http(s) address"},
    };
    auto described = settings.Describe();
    for (const auto& [key, allowed] : expected) {
        // This copy gives the lambda an ordinary variable to capture; before C++20 a structured
        // binding such as key can't be captured.
        const std::string wanted = key;
        auto item = std::find_if(described.begin(), described.end(), [&](const auto& d) { return d.key == wanted; });
        ASSERT_NE(item, described.end()) << key;
        EXPECT_EQ(item->allowed, allowed) << key;
    }
}

TEST(AppSettingRules, AdSettingsTakeTheReloadTimeWithinItsRange) {
    Engine::AppSettings settings = AppDeclared();
    EXPECT_EQ(KorvelSdk::AdSettings::Read(settings).reloadTime, 40);
    // The range is 1 to 86400, so 0 and 86401 lie just outside its two ends. 99999999999 doesn't
    // fit in 32 bits and must still be reported as out of range, not wrapped into some smaller
    // number.
    for (const char* bad : {"-5", "0", "86401", "99999999999"}) {
        auto set = settings.Set("ads.reloadTime", bad);
        ASSERT_FALSE(set) << bad;
        EXPECT_NE(set.error().message.find("setting 'ads.reloadTime' = '" + std::string(bad) + "' is out of range"),
                  std::string::npos)
            << set.error().message;
    }
    // The upper end belongs to the range, and the refused values before it don't stop a good one
    // from being taken.
    ASSERT_TRUE(settings.Set("ads.reloadTime", "86400"));
    EXPECT_EQ(KorvelSdk::AdSettings::Read(settings).reloadTime, 86400);
}

TEST(SdkSettings, DeclaredDefaultsAndOverrides) {
    Engine::AppSettings settings;
    // The test declares debugLogging itself, apart from the SDK's own settings; Read picks it up
    // all the same, as the override to false further down shows.
    settings.Declare("debugLogging", true, "log");
    KorvelSdk::DeclareSdkSettings(settings);
    KorvelSdk::SdkSettings defaults = KorvelSdk::SdkSettings::Read(settings);
    EXPECT_TRUE(defaults.configUrl.empty());
    EXPECT_TRUE(defaults.lastJson.empty());
    EXPECT_EQ(defaults.playStoreUrl, "https://play.google.com/store/apps/details?id={0}");
    EXPECT_EQ(defaults.appStoreUrl, "https://apps.apple.com/app/id{0}");
    EXPECT_FALSE(defaults.showLoadingScreen);
    // 16 << 20 is 16777216 bytes, or 16 MiB.
    EXPECT_EQ(defaults.cacheMaxBytes, 16 << 20);
    ASSERT_TRUE(settings
                    .LoadText(R"({"sdk.configUrl": "https://q.example/c.json", "debugLogging": false,
                                 "sdk.cacheMaxBytes": 4096, "sdk.requestTimeoutSeconds": 5})",
                              "test")
                    .ok());
    KorvelSdk::SdkSettings read = KorvelSdk::SdkSettings::Read(settings);
    EXPECT_EQ(read.configUrl, "https://q.example/c.json");
    EXPECT_FALSE(read.debugLogging);
    EXPECT_EQ(read.cacheMaxBytes, 4096);
    // The file gives the whole number 5 for this setting, which is accepted and read as the double
    // 5.0.
    EXPECT_EQ(read.requestTimeoutSeconds, 5.0);
}

TEST(SdkSettings, LimitsOutsideTheirRangeAndBrokenConfigurationsAreRefused) {
    // Each message is a fragment to be found in the error. A value from a file is shown as JSON
    // there, so numbers stand bare and a string keeps its double quotes with the inner ones
    // escaped. The list [1, 2] is valid JSON and still refused, since it is not an object; the
    // other text breaks off halfway.
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"sdk.cacheMaxBytes": 0})", "'sdk.cacheMaxBytes' = 0 is out of range; allowed: a whole number from 1 to"},
        {R"({"sdk.configMaxBytes": -1})", "'sdk.configMaxBytes' = -1 is out of range"},
        {R"({"sdk.configMaxBytes": 268435457})", "'sdk.configMaxBytes' = 268435457 is out of range"},
        {R"({"sdk.connectTimeoutSeconds": 0})", "'sdk.connectTimeoutSeconds' = 0 is out of range"},
        {R"({"sdk.requestTimeoutSeconds": 86401})", "'sdk.requestTimeoutSeconds' = 86401 is out of range"},
        {R"({"sdk.lastJson": "[1, 2]"})", "'sdk.lastJson' = \"[1, 2]\" is not a configuration"},
        {R"({"sdk.lastJson": "{\"BundleId\": "})", "'sdk.lastJson' = \"{\\\"BundleId\\\": \" is not a configuration"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Fresh settings for each case keep one refused file from influencing the next.
        Engine::AppSettings settings;
        KorvelSdk::DeclareSdkSettings(settings);
        auto loaded = settings.LoadText(c.json, "test");
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.error().message.find(c.message), std::string::npos) << loaded.error().message;
    }
    Engine::AppSettings settings;
    KorvelSdk::DeclareSdkSettings(settings);
    ASSERT_TRUE(settings.Set("sdk.lastJson", R"({"BundleId": "com.set.app"})"));
    EXPECT_EQ(KorvelSdk::SdkSettings::Read(settings).lastJson, R"({"BundleId": "com.set.app"})");
}

}  // namespace
