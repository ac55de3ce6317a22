#pragma once
// A picture requested by address, the way a web request for a texture works: the request returns
// at once and completes in a later frame, where the task awaiting it resumes. Only "file://"
// addresses (a local file by absolute path) are served here; anything else fails with an error
// text. Files are read with a size cap and decoded with the picture limits, so a damaged or
// hostile file is an error, never a crash.

#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Result.h"
#include "engine/gfx/Texture.h"

namespace Engine {

class Runtime;

using TextureResult = Result<std::shared_ptr<Texture>>;

class TextureRequest {
public:
    static constexpr std::size_t kMaxFileBytes = 16u * 1024 * 1024;

    // Completes at the next frame's task step.
    static AsyncOperation<TextureResult> Get(Runtime& runtime, std::string address);

    // The same work done at once.
    static TextureResult Load(const std::string& address);
};

}  // namespace Engine
