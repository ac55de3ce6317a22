#pragma once
// Connects what the lower layers report (the paint colour, the layout's name, an export's
// outcome, the SDK's review and notices) to the screens that show it.

#include "engine/core/WeakRef.h"

namespace Engine {
class Runtime;
}
namespace KorvelSdk {
class KorvelSdkManager;
}
namespace Main::View {
class RootView;
enum class ExportOutcome;
}

namespace Scenes {

struct EditorParts;

// The editor's models and controllers to its screens; called once the screens are built.
void ConnectEditorEvents(Engine::Runtime& runtime, const EditorParts& parts);
// What an export of the cape or the character tells the user: the rating prompt, the success
// pop-up, the dialogs.
void ShowExportOutcome(Engine::Runtime& runtime, const Engine::WeakRef<Main::View::RootView>& view,
                       Main::View::ExportOutcome outcome);
// The SDK manager to the review prompt and the toasts of whichever scene is showing.
void ConnectSdkToScreens(Engine::Runtime& runtime, KorvelSdk::KorvelSdkManager& manager);

}  // namespace Scenes
