/*
 * Declares three SDK settings with their defaults and rules, then copies their current values into
 * a plain struct. Declaring and reading are tied together only by the key strings, so a renamed
 * key has to change in both functions.
 */
#include "promo/SdkExtraSettings.h"

#include <optional>

#include "engine/platform/AppSettings.h"

namespace KorvelSdk {

namespace {

std::optional<std::string> NotWebAddress(const std::string& text) {
    if (text.empty() || text.starts_with("http://") || text.starts_with("https://")) return std::nullopt;
    return "is not an http(s) address";
}

}  // namespace

void DeclareSdkExtraSettings(Engine::AppSettings& settings) {
    // A default-constructed struct supplies the defaults, so they are written once, in the
    // header's initializers.
    const SdkExtraSettings defaults;
    settings.Declare("connectivity.probeUrl", defaults.probeUrl,
                     "address the no-internet check asks every 5 s besides the network interfaces; empty: the "
                     "interfaces only",
                     Engine::SettingRule::Text("empty or an http(s) address", NotWebAddress));
    settings.Declare("nativeAds.customAdUnitId", defaults.customNativeAdUnitId,
                     "ad unit of the custom-format native ad (the ad network's sample)");
    settings.Declare("nativeAds.customTemplateId", defaults.customNativeTemplateId,
                     "template of the custom-format native ad (the ad network's sample)");
}

SdkExtraSettings SdkExtraSettings::Read(const Engine::AppSettings& settings) {
    SdkExtraSettings read;
    read.probeUrl = settings.GetString("connectivity.probeUrl");
    read.customNativeAdUnitId = settings.GetString("nativeAds.customAdUnitId");
    read.customNativeTemplateId = settings.GetString("nativeAds.customTemplateId");
    return read;
}

}  // namespace KorvelSdk
