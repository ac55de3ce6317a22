#pragma once
// Renders what one camera sees into pixels of a chosen size, away from the window: the scene
// only (no UI), cleared with the camera's own background, with the camera's field of view and the
// capture's aspect. The window backend installs the renderer; without one (headless runs) every
// capture fails with a clear error, so callers can tell the user instead of writing nothing.

#include <functional>

#include "engine/core/Result.h"
#include "engine/core/Service.h"
#include "engine/gfx/ImageCodec.h"

namespace Engine {

class Camera;
class Runtime;

class CameraCapture : public Service {
public:
    // Top row first, RGBA8, exactly width x height.
    using Renderer = std::function<Result<DecodedImage>(const Camera& camera, int width, int height)>;

    static constexpr int kMaxSize = 4096;

    explicit CameraCapture(Runtime&) {}

    void SetRenderer(Renderer value) { renderer = std::move(value); }
    bool available() const { return static_cast<bool>(renderer); }

    // Sizes outside 1..kMaxSize are refused.
    Result<DecodedImage> Render(const Camera& camera, int width, int height) const;

private:
    Renderer renderer;
};

}  // namespace Engine
