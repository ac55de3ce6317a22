#include "scenes/ThemeScreens.h"

#include "scenes/UiKit.h"

namespace Scenes {

void BuildThemes(const UiKit&, EditorParts&) {}

void RegisterThemeOperations(Engine::Runtime&, const EditorParts&) {}

const std::vector<OperationInfo>& ThemeOperationList() {
    static const std::vector<OperationInfo> list;
    return list;
}

}  // namespace Scenes
