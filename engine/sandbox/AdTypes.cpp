/*
 * Turns ad formats, sources and errors into text; the format and source names also make up the
 * keys AdSandbox matches against its settings, so renaming one changes which entries apply.
 */
#include "engine/sandbox/AdTypes.h"

namespace Engine::Sandbox {

const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "appopen";
        case AdFormat::Native:
            return "native";
    }
    // Reached only by a value outside the enum; without a default case, compilers can warn about
    // an unhandled format.
    return "unknown";
}

const char* SourceName(AdSource source) {
    switch (source) {
        case AdSource::Network:
            return "network";
        case AdSource::Mediation:
            return "mediation";
    }
    return "unknown";
}

std::string AdError::ToString() const {
    return "Code: " + std::to_string(code) + ", Message: " + message + ", Domain: " + domain;
}

}  // namespace Engine::Sandbox
