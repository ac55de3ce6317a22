#pragma once
// Connects what the lower layers report (the paint colour, the layout's name, an export's
// outcome, the SDK's review and notices) to the screens that show it.

namespace Engine {
class Runtime;
}
namespace KorvelSdk {
class KorvelSdkManager;
}

namespace Scenes {

struct EditorParts;

// The editor's models and controllers to its screens; called once the screens are built.
void ConnectEditorEvents(Engine::Runtime& runtime, const EditorParts& parts);
// The SDK manager to the review prompt and the toasts of whichever scene is showing.
void ConnectSdkToScreens(Engine::Runtime& runtime, KorvelSdk::KorvelSdkManager& manager);

}  // namespace Scenes
