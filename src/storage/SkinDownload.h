#pragma once
// How a skin is fetched from the skin-by-player-name service: the request's size cap and
// timeouts, shared by every character that downloads skins.

#include "engine/services/HttpClient.h"

namespace Main::View {

Engine::HttpRequestOptions SkinRequestOptions();

}  // namespace Main::View
