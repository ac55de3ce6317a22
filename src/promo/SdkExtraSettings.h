#pragma once
// Settings of the SDK's consent, analytics, connectivity and native ad components.

#include <string>

namespace Engine {
class AppSettings;
}

namespace KorvelSdk {

void DeclareSdkExtraSettings(Engine::AppSettings& settings);

struct SdkExtraSettings {
    std::string probeUrl;  // empty: the connectivity probe asks the network interfaces only
    // The ad network's published sample custom-native unit and template.
    std::string customNativeAdUnitId = "/6499/example/native";
    std::string customNativeTemplateId = "10104090";

    static SdkExtraSettings Read(const Engine::AppSettings& settings);
};

}  // namespace KorvelSdk
