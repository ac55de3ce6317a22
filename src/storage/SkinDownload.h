#pragma once
// How a skin is fetched from the skin-by-player-name service: the request's size cap and
// timeouts, and how its answer is read, shared by every character that downloads skins.

#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/gfx/Texture.h"
#include "engine/services/HttpClient.h"

namespace Engine {
class Runtime;
}

namespace Main::View {

Engine::HttpRequestOptions SkinRequestOptions();

// The answer for `url` as a skin picture, decoded into a copy of the scratch texture
// "Skins/internet_tmp" with the limits for outside input. A failed request and an answer that is
// no picture are both errors (logged): the caller keeps its skin.
Engine::Result<std::shared_ptr<Engine::Texture>> DecodeSkinAnswer(Engine::Runtime& runtime, const std::string& url,
                                                                  const Engine::HttpResponse& response);

}  // namespace Main::View
