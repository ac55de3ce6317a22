/*
 * Declares the ad sandbox's settings and turns their stored values into an AdBehaviour. The two
 * failure lists are plain text, and one parser, Entries, serves both the rule that checks them and
 * the function that reads them, so what was accepted is split the same way later. Declaring has to
 * come before reading, since the keys, defaults and limits are set up there.
 */
#include "engine/sandbox/SandboxSettings.h"

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AppSettings.h"
#include "engine/sandbox/AdSandbox.h"

namespace Engine::Sandbox {

namespace {

constexpr const char* kFillRate = "adSandbox.fillRate";
constexpr const char* kLatency = "adSandbox.latencySeconds";
constexpr const char* kReward = "adSandbox.rewardSeconds";
constexpr const char* kFailLoads = "adSandbox.failLoads";
constexpr const char* kFailShows = "adSandbox.failShows";

// These two tables define which failure entries are accepted. A source or format missing here is
// refused as unknown, even if the enum has it.
constexpr AdSource kSources[] = {AdSource::Network, AdSource::Mediation};
constexpr AdFormat kFormats[] = {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen,
                                 AdFormat::Native};
// Waits and countdowns of a test ad: at most an hour.
constexpr double kMaxSeconds = 3600.0;

// Expects an entry already trimmed and lower-cased by Entries. The comparison is exact, so
// SourceName and FormatName must give lower-case names for an entry to match.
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
    // The cast matters: passing a negative char to the cctype functions is undefined behaviour,
    // and bytes of non-ASCII text can be negative.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "network.interstitial, Mediation.Rewarded" or "all", as lower-case entries; empty ones are skipped.
std::vector<std::string> Entries(const std::string& text) {
    std::vector<std::string> entries;
    size_t begin = 0;
    // The bound includes text.size() so that the piece after a trailing comma is visited too. For
    // "a," the pieces are "a" and an empty one at position 2, which is dropped; begin then becomes
    // 3 and the loop ends.
    while (begin <= text.size()) {
        size_t end = text.find(',', begin);
        if (end == std::string::npos) end = text.size();
        std::string entry = Trimmed(std::string_view(text).substr(begin, end - begin));
        if (!entry.empty()) entries.push_back(std::move(entry));
        begin = end + 1;
    }
    return entries;
}

// A typo must not quietly fail nothing, so an unknown entry refuses the whole list.
std::optional<std::string> UnknownEntry(const std::string& text) {
    // Returns the complaint about the first bad entry, or nothing when the text is acceptable. A
    // text without entries passes.
    for (const std::string& entry : Entries(text)) {
        if (!KnownEntry(entry)) return "has an unknown entry '" + entry + "'";
    }
    return std::nullopt;
}

SettingRule FailureList() {
    return SettingRule::Text(
        "comma-separated <network|mediation>.<banner|interstitial|rewarded|appopen|native> entries, or all",
        UnknownEntry);
}

}  // namespace

void DeclareAdSandboxSettings(AppSettings& settings) {
    // The defaults come from a default-constructed AdBehaviour, so changing them there changes the
    // settings as well.
    const AdBehaviour defaults;
    settings.Declare(kFillRate, defaults.fillRate, "sandbox ads: the chance that a load fills, 0 to 1",
                     SettingRule::Number(0.0, 1.0));
    settings.Declare(kLatency, defaults.latencySeconds, "sandbox ads: seconds from a load request to its completion",
                     SettingRule::Number(0.0, kMaxSeconds));
    settings.Declare(kReward, defaults.rewardSeconds,
                     "sandbox ads: seconds a rewarded ad counts down before the reward and the close control",
                     SettingRule::Number(0.0, kMaxSeconds));
    settings.Declare(kFailLoads, std::string(),
                     "sandbox ads: loads that always fail, comma-separated <network|mediation>.<format> "
                     "(banner, interstitial, rewarded, appopen, native) or all",
                     FailureList());
    settings.Declare(kFailShows, std::string(), "sandbox ads: shows that always fail, as adSandbox.failLoads",
                     FailureList());
}

AdBehaviour ReadAdSandboxSettings(const AppSettings& settings) {
    AdBehaviour behaviour;
    behaviour.fillRate = settings.GetDouble(kFillRate);
    behaviour.latencySeconds = settings.GetDouble(kLatency);
    behaviour.rewardSeconds = settings.GetDouble(kReward);
    // The lists are stored trimmed and in lower case, so "Mediation.Rewarded" arrives as
    // "mediation.rewarded".
    behaviour.failLoads = Entries(settings.GetString(kFailLoads));
    behaviour.failShows = Entries(settings.GetString(kFailShows));
    return behaviour;
}

}  // namespace Engine::Sandbox
