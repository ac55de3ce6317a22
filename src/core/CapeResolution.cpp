/*
 * Gives each layout its name for text output and the size of the rectangle it edits.
 */
#include "core/CapeResolution.h"

namespace Main::View {

const char* CapeResolutionName(CapeResolution resolution) {
    switch (resolution) {
        case CapeResolution::C2217:
            return "C2217";
        case CapeResolution::C6432:
            return "C6432";
        case CapeResolution::C512256:
            return "C512256";
        case CapeResolution::Elytra6432:
            return "Elytra6432";
    }
    return "unknown";
}

LayoutRect EditedRect(CapeResolution resolution) {
    switch (resolution) {
        case CapeResolution::C2217:
        case CapeResolution::C6432:
            return {22, 17};
        case CapeResolution::Elytra6432:
            return {24, 22};
        // C512256 ends up here with values outside the enumeration, and the 0x0 result means there
        // is nothing to edit.
        default:
            return {};
    }
}

}  // namespace Main::View
