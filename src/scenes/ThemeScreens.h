#pragma once
// The background themes: the theme manager, the backdrop's materials and the theme panel.
//
// The backdrop is a quad behind the model, a child of the camera's wide collider, sized to fill
// the view of any window up to three times as wide as high. Each theme is a picture made when the
// scene is built, covering that quad; the panel shows the part of it a 16:9 window sees.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Rect.h"
#include "scenes/EditorParts.h"
#include "scenes/EditorScene.h"

namespace Engine {
class Texture;
}

namespace Scenes {

struct UiKit;

// Builds the theme manager (parts.themeManager), its themes, the backdrop's renderer (on a child
// of parts.backdrop, which keeps its collider) and the hidden theme panel (parts.selectThemePanel).
void BuildThemes(const UiKit& ui, EditorParts& parts);
// Registers the operations of ThemeOperationList().
void RegisterThemeOperations(Engine::Runtime& runtime, const EditorParts& parts);
const std::vector<OperationInfo>& ThemeOperationList();

// {"index": the stored theme index, "panelVisible": whether the theme panel is shown}.
nlohmann::json ThemeState(const EditorParts& parts);

// The themes in index order; the default one is ThemeManager::kDefaultThemeIndex.
int ThemeCount();
const char* ThemeName(int index);
// The picture of a theme over the whole backdrop (bilinear); empty for an index out of range.
std::shared_ptr<Engine::Texture> MakeThemeTexture(int index);
// The part of a theme picture that a 16:9 window shows, in texture pixels.
Engine::Rect ThemePreviewRect(const Engine::Texture& texture);

}  // namespace Scenes
