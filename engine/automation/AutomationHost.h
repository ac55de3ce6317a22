#pragma once
// What the app supplies to the script runner: the parts of its state the engine cannot know.

#include <string_view>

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
    // Adds the app's own state (tool, layout, screens, ...) to the dump; may overwrite keys.
    virtual void AddToDump(nlohmann::json& state) = 0;
    // The frame drawn last, top row first (the window backend's CaptureFrame).
    virtual Result<DecodedImage> CaptureFrame() = 0;
};

}  // namespace Engine
