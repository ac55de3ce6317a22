#pragma once
// The drawable area in pixels, set by the backend (window size, or the headless size).

namespace Engine {

struct Screen {
    int width = 1280;
    int height = 720;
    float dpiScale = 1.0f;  // drawable pixels per window unit on HiDPI displays
};

}  // namespace Engine
