#pragma once
// What the app supplies to the script runner: the parts of its state the engine cannot know.

#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Result.h"
#include "engine/gfx/ImageCodec.h"

namespace Engine {

class AutomationHost {
public:
    virtual ~AutomationHost() = default;
    // World-space centre of tile [i, j] of the named body part.
    virtual Result<glm::vec3> TileCenter(std::string_view part, int i, int j) = 0;
    // Screen point (pixels, bottom-left origin) of the centre of texel (x, y) of the app's flat
    // texture view, when it shows that texel.
    virtual Result<glm::vec2> TexelOnScreen(int x, int y) {
        (void)x;
        (void)y;
        return MakeError("this app has no texture view");
    }
    // Adds the app's own state (tool, layout, screens, ...) to the dump; may overwrite keys.
    virtual void AddToDump(nlohmann::json& state) = 0;
    // The frame drawn last, top row first (the window backend's CaptureFrame).
    virtual Result<DecodedImage> CaptureFrame() = 0;
};

}  // namespace Engine
