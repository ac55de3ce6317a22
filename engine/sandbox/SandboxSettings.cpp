#include "engine/sandbox/SandboxSettings.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AppSettings.h"
#include "engine/sandbox/AdSandbox.h"

namespace Engine::Sandbox {

namespace {

constexpr const char* kFillRate = "adSandbox.fillRate";
constexpr const char* kLatency = "adSandbox.latencySeconds";
constexpr const char* kReward = "adSandbox.rewardSeconds";
constexpr const char* kFailLoads = "adSandbox.failLoads";
constexpr const char* kFailShows = "adSandbox.failShows";

constexpr double kNoLimit = std::numeric_limits<double>::infinity();
constexpr AdSource kSources[] = {AdSource::Network, AdSource::Mediation};
constexpr AdFormat kFormats[] = {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen,
                                 AdFormat::Native};

bool KnownEntry(const std::string& entry) {
    if (entry == "all") return true;
    for (AdSource source : kSources) {
        for (AdFormat format : kFormats) {
            if (entry == std::string(SourceName(source)) + "." + FormatName(format)) return true;
        }
    }
    return false;
}

std::string Trimmed(std::string_view text) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "network.interstitial, mediation.rewarded" or "all"; unknown entries are dropped (logged) so that
// a typo does not silently fail nothing.
std::vector<std::string> ParseEntries(const std::string& key, const std::string& text) {
    std::vector<std::string> entries;
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find(',', begin);
        if (end == std::string::npos) end = text.size();
        std::string entry = Trimmed(std::string_view(text).substr(begin, end - begin));
        if (!entry.empty()) {
            if (KnownEntry(entry)) {
                entries.push_back(entry);
            } else {
                Log::Error("[sandbox ads] {}: unknown entry '{}' (use <network|mediation>.<format> or all)", key,
                           entry);
            }
        }
        begin = end + 1;
    }
    return entries;
}

double Checked(const AppSettings& settings, const char* key, double fallback, double max) {
    double value = settings.GetDouble(key);
    if (std::isfinite(value) && value >= 0.0 && value <= max) return value;
    Log::Error("[sandbox ads] {} = {} is out of range, using {}", key, value, fallback);
    return fallback;
}

}  // namespace

void DeclareAdSandboxSettings(AppSettings& settings) {
    const AdBehaviour defaults;
    settings.Declare(kFillRate, defaults.fillRate, "sandbox ads: the chance that a load fills, 0 to 1");
    settings.Declare(kLatency, defaults.latencySeconds, "sandbox ads: seconds from a load request to its completion");
    settings.Declare(kReward, defaults.rewardSeconds,
                     "sandbox ads: seconds a rewarded ad counts down before the reward and the close control");
    settings.Declare(kFailLoads, std::string(),
                     "sandbox ads: loads that always fail, comma-separated <network|mediation>.<format> "
                     "(banner, interstitial, rewarded, appopen, native) or all");
    settings.Declare(kFailShows, std::string(), "sandbox ads: shows that always fail, as adSandbox.failLoads");
}

AdBehaviour ReadAdSandboxSettings(const AppSettings& settings) {
    const AdBehaviour defaults;
    AdBehaviour behaviour;
    behaviour.fillRate = Checked(settings, kFillRate, defaults.fillRate, 1.0);
    behaviour.latencySeconds = Checked(settings, kLatency, defaults.latencySeconds, kNoLimit);
    behaviour.rewardSeconds = Checked(settings, kReward, defaults.rewardSeconds, kNoLimit);
    behaviour.failLoads = ParseEntries(kFailLoads, settings.GetString(kFailLoads));
    behaviour.failShows = ParseEntries(kFailShows, settings.GetString(kFailShows));
    return behaviour;
}

}  // namespace Engine::Sandbox
