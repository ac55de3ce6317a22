#pragma once
// The flat texture view beside the model: its panel and toggle button on the main screen, the
// hooks through which the tools paint in it, its named operations and its part of the state dump.

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "scenes/EditorParts.h"

namespace Engine {
class Runtime;
}
namespace Main::View {
class TextureView;
}

namespace Scenes {

struct EditorOptions;
struct OperationInfo;

const std::vector<OperationInfo>& TextureViewOperationList();

// Builds the view (shown at start when the options say so) and connects it to the tools.
Main::View::TextureView& BuildTextureView(Engine::Runtime& runtime, EditorParts& parts, bool showAtStart);

// The state dump's "textureView".
nlohmann::json TextureViewState(const Main::View::TextureView& view);

}  // namespace Scenes
