#pragma once
// The cape and elytra texture layouts.

#include <cstdint>

namespace Main::View {

enum class CapeResolution : int32_t {
    C2217 = 0,       // a bare 22x17 cape picture
    C6432 = 1,       // a 64x32 picture holding the cape rectangle at (0, 15)
    C512256 = 2,     // a 512x256 picture; offered, not loadable
    Elytra6432 = 3,  // a 64x32 picture holding the elytra rectangle at (22, 10)
};

const char* CapeResolutionName(CapeResolution resolution);

// The rectangle a layout edits: 22x17 for the capes, 24x22 for the elytra, none otherwise.
struct LayoutRect {
    int width = 0;
    int height = 0;
};
LayoutRect EditedRect(CapeResolution resolution);

}  // namespace Main::View
