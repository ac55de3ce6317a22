/*
 * Refuses a capture when no renderer is installed or a side lies outside 1..kMaxSize; otherwise
 * passes the arguments on and returns the renderer's result as is.
 */
#include "engine/gfx/CameraCapture.h"

#include <string>

namespace Engine {

Result<DecodedImage> CameraCapture::Render(const Camera& camera, int width, int height) const {
    if (!renderer) return MakeError("rendering a camera needs a window");
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        return MakeError("capture size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range");
    }
    return renderer(camera, width, height);
}

}  // namespace Engine
