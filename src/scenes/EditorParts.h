#pragma once
// What the editor scene's builders hand one another while the scene is put together.

#include <vector>

#include "screens/KeyboardShortcuts.h"

namespace Engine {
class Runtime;
class SceneObject;
}  // namespace Engine
namespace Main {
class Scene;
namespace Model {
class RootModel;
}
namespace View {
class RootView;
class Cape;
class Character;
class MasterCanvas;
class ColorPickerNewCanvas;
class ColorPickerCanvas;
class ColorOptionCanvas;
class ColorGridCanvas;
class SaveCharacterCanvas;
class BodyPartsViewer;
class NewCharacterCanvas;
class ErrorCanvas;
class InfoCanvas;
class WaitingCanvas;
class MenuCanvas;
class RecentDesignsPanel;
}  // namespace View
namespace Controller {
class RootController;
class UndoRedoController;
class PencilController;
class BucketController;
class EraserController;
class DropperController;
class ColorController;
class CameraController;
class BodyPartsController;
class ClothingController;
class RatingController;
class MouseCameraController;
}  // namespace Controller
}  // namespace Main
class CapeController;
class ThemeManager;
class ToastManager;
class Review;

namespace Scenes {

// The header's centre lies this far right of the screen's middle: midway between the top row's
// six buttons on the left and five on the right. What hangs under the header follows it.
constexpr float kHeaderOffsetX = 40.0f;

struct EditorParts {
    Main::Scene* root = nullptr;
    Main::Model::RootModel* model = nullptr;
    Main::View::RootView* view = nullptr;
    Main::Controller::RootController* controller = nullptr;
    CapeController* capeController = nullptr;
    Main::Controller::UndoRedoController* undoRedo = nullptr;
    Main::View::Cape* cape = nullptr;
    Main::View::Character* character = nullptr;
    Main::Controller::PencilController* pencil = nullptr;
    Main::Controller::BucketController* bucket = nullptr;
    Main::Controller::EraserController* eraser = nullptr;
    Main::Controller::DropperController* dropper = nullptr;
    Main::Controller::ColorController* color = nullptr;
    Main::Controller::CameraController* camera = nullptr;
    Main::Controller::BodyPartsController* bodyParts = nullptr;
    Main::Controller::ClothingController* clothing = nullptr;
    Main::View::MasterCanvas* masterCanvas = nullptr;
    Main::View::ColorPickerNewCanvas* colorPicker = nullptr;
    Main::View::ColorPickerCanvas* colorPickerPanel = nullptr;
    Main::View::ColorOptionCanvas* colorOptionCanvas = nullptr;
    Main::View::ColorGridCanvas* colorGridCanvas = nullptr;
    Main::View::SaveCharacterCanvas* saveCharacter = nullptr;
    ThemeManager* themeManager = nullptr;
    Engine::SceneObject* selectThemePanel = nullptr;
    // The wide collider behind the model; the themes give it its material.
    Engine::SceneObject* backdrop = nullptr;
    Main::View::BodyPartsViewer* bodyPartsViewer = nullptr;
    Main::View::NewCharacterCanvas* newCharacter = nullptr;
    Main::View::ErrorCanvas* errorCanvas = nullptr;
    Main::View::InfoCanvas* infoCanvas = nullptr;
    Main::View::WaitingCanvas* waitingCanvas = nullptr;
    Main::View::MenuCanvas* menuCanvas = nullptr;
    ToastManager* toastManager = nullptr;
    Main::Controller::RatingController* ratingController = nullptr;
    Review* review = nullptr;
    Main::Controller::MouseCameraController* mouseCamera = nullptr;
    Main::View::RecentDesignsPanel* recentDesigns = nullptr;
};

// The main screen and its panels (the body-parts panel, the colour picker and the new-skin
// screen start hidden), the message dialogs, the menu, the toasts and the rating prompts (see
// DialogScreens.h).
void BuildEditorScreens(Engine::Runtime& runtime, EditorParts& parts);

struct UiKit;
// Keeps the main screen's marks true to the model (outer layer, undo and redo, paint colour).
void BuildShownStates(const UiKit& ui, EditorParts& parts);

// The editor's keyboard shortcuts, as the main screen binds them and the tutorial lists them.
struct ShortcutInfo {
    Engine::KeyCode key;
    bool ctrl;
    Main::View::KeyboardShortcuts::Shift shift;
    const char* operation;
    const char* label;
    const char* what;
};
const std::vector<ShortcutInfo>& EditorShortcutList();

// Registers the named operations of EditorOperationList().
void RegisterEditorOperations(Engine::Runtime& runtime, const EditorParts& parts);

}  // namespace Scenes
