/*
 * Registers the ad layer's settings and turns their stored values into an AdSettings. The ten test
 * lists share one key table, which both the declaring and the reading loop walk, so position in
 * that table decides which list a value reaches.
 */
#include "promo/ads/AdSettings.h"

#include <sstream>

#include "engine/platform/AppSettings.h"

namespace KorvelSdk {

const char* const kTestIdSettings[10] = {
    "ads.testIds.android.banner",   "ads.testIds.android.interstitial", "ads.testIds.android.rewarded",
    "ads.testIds.android.appOpen",  "ads.testIds.android.native",       "ads.testIds.ios.banner",
    "ads.testIds.ios.interstitial", "ads.testIds.ios.rewarded",         "ads.testIds.ios.appOpen",
    "ads.testIds.ios.native",
};

namespace {

// Cuts the text at commas, trims spaces and tabs around each piece and drops blank pieces: " a, ,b
// " gives "a" and "b". Empty text gives an empty list.
std::vector<std::string> SplitIds(const std::string& text) {
    std::vector<std::string> ids;
    std::stringstream stream(text);
    for (std::string id; std::getline(stream, id, ',');) {
        const auto first = id.find_first_not_of(" \t");
        const auto last = id.find_last_not_of(" \t");
        // A piece with a first non-blank character also has a last one, so this single check
        // covers both positions.
        if (first != std::string::npos) ids.push_back(id.substr(first, last - first + 1));
    }
    return ids;
}

}  // namespace

void DeclareAdSettings(Engine::AppSettings& settings) {
    const AdSettings defaults;
    settings.Declare("ads.testMode", defaults.testMode,
                     "the ad gates show nothing: every interstitial or rewarded request ends at once as if shown");
    // At least a second apart, at most a day.
    settings.Declare("ads.reloadTime", int64_t(defaults.reloadTime),
                     "seconds between two network interstitials of the timed ad gates",
                     Engine::SettingRule::Whole(1, 24 * 3600));
    settings.Declare("ads.testAdmobAds", defaults.testAdmobAds,
                     "use the ad network's test ad units instead of the configuration's");
    // Each list defaults to empty text, which SplitIds() later turns into an empty list.
    for (const char* key : kTestIdSettings) {
        settings.Declare(key, std::string(), "comma-separated test ad units; empty: the network's published sample");
    }
    settings.Declare("ads.probeUrl", defaults.probeUrl,
                     "web page fetched every 10 s to tell whether the app is online");
    settings.Declare("ads.requestKeyword", defaults.requestKeyword, "keyword sent with interstitial requests");
}

// The declared rule keeps the reload time within int32_t.
AdSettings AdSettings::Read(const Engine::AppSettings& settings) {
    AdSettings read;
    read.testMode = settings.GetBool("ads.testMode");
    read.reloadTime = int32_t(settings.GetInt("ads.reloadTime"));
    read.testAdmobAds = settings.GetBool("ads.testAdmobAds");
    // Entry i of the key table fills testIds[i]. The loop's bound comes from the table, so the
    // table and the testIds array have to keep the same length and order.
    for (size_t i = 0; i < std::size(kTestIdSettings); ++i)
        read.testIds[i] = SplitIds(settings.GetString(kTestIdSettings[i]));
    read.probeUrl = settings.GetString("ads.probeUrl");
    read.requestKeyword = settings.GetString("ads.requestKeyword");
    return read;
}

}  // namespace KorvelSdk
