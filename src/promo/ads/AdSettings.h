#pragma once
// The ad layer's app settings: test mode, the gap between interstitials, the ad network's test
// ad units and the connectivity probe.

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class AppSettings;
}

namespace KorvelSdk {

// Declares the "ads.*" settings.
void DeclareAdSettings(Engine::AppSettings& settings);

struct AdSettings {
    bool testMode = false;
    int32_t reloadTime = 40;
    bool testAdmobAds = false;
    // Android test lists: banner, interstitial, rewarded, app open, native; then the same for iOS.
    // Empty lists keep the built-in sample ad units.
    std::vector<std::string> testIds[10];
    std::string probeUrl = "https://www.google.com/";
    std::string requestKeyword = "unity-admob-sample";

    static AdSettings Read(const Engine::AppSettings& settings);
};

// The setting keys of AdSettings::testIds, in its order.
extern const char* const kTestIdSettings[10];

}  // namespace KorvelSdk
