#pragma once
// Values the sandbox ad SDKs hand to the app: requests, errors, paid values, rewards, positions.

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Sandbox {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen, Native };
// Which stand-in serves an ad: the ad network or the mediation SDK.
enum class AdSource { Network, Mediation };

const char* FormatName(AdFormat format);  // "banner", "interstitial", "rewarded", "appopen", "native"
const char* SourceName(AdSource source);  // "network", "mediation"

struct AdRequest {
    std::vector<std::string> keywords;
};

// A load or show failure. Codes follow the ad network's: 0 internal error, 1 invalid request,
// 2 network error, 3 no fill; the mediation SDK uses its own (509 no ads to show, 510 load failed,
// 520 not initialised, 526 capped, ...).
struct AdError {
    int code = 0;
    std::string message;
    std::string domain = "sandbox";

    std::string ToString() const;  // "Code: 3, Message: No fill., Domain: sandbox"
};

// What an ad earned, in micro-units of the currency.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};

struct Reward {
    std::string type = "coins";
    double amount = 1.0;
};

// The ad network's banner positions.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
};

}  // namespace Engine::Sandbox
