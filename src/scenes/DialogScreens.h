#pragma once
// The scene design of the editor's messages and prompts: the error, information and waiting
// dialogs, the menu with its tutorial panel, the toasts, the rating prompt, the export success
// pop-up, the main screen's menu button, and the SDK's star pop-up.

#include <memory>
#include <vector>

#include "scenes/EditorScene.h"
#include "screens/ToastManager.h"

namespace Engine {
class Runtime;
class SceneObject;
class Texture;
class Transform;
}  // namespace Engine

class RatingManager;

namespace Scenes {

struct EditorParts;
struct UiKit;

// Builds the editor scene's dialogs, menu, toasts and rating prompts (all hidden but the toast
// layer), the menu button on the main screen, and wires them into the view registry and `parts`.
void BuildDialogScreens(const UiKit& ui, EditorParts& parts);

// The SDK's star pop-up under `canvasParent` (a transform below a canvas), hidden, with its
// RatingManager on the returned object and its operations registered: what the SDK manager
// shows as RatePopUpScreen.
Engine::SceneObject& BuildStarPopUp(const UiKit& ui, Engine::Transform& canvasParent);

// The toast layer: a canvas of its own above every screen, holding the ToastManager with its
// template; toasts are created below it.
ToastManager& BuildToastLayer(const UiKit& ui);

// The toast template: a rounded dark strip anchored at the bottom centre, white text, and a fade
// over the toast's life.
ToastManager::ToastTemplate MakeToastTemplate();

// White star pictures, `size` pixels square: filled, or only the outline.
std::shared_ptr<Engine::Texture> StarTexture(int size, bool filled);

// Registers the operations of DialogOperationList().
void RegisterDialogOperations(Engine::Runtime& runtime, const EditorParts& parts);
const std::vector<OperationInfo>& DialogOperationList();

// Registers the operations of StarPopUpOperationList() for the star pop-up's manager.
void RegisterStarPopUpOperations(Engine::Runtime& runtime, RatingManager& manager);
const std::vector<OperationInfo>& StarPopUpOperationList();

}  // namespace Scenes
