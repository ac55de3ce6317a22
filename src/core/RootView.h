#pragma once
// The view registry: the camera, the models and the screens, wired by the scene design. The model
// layer uses only the camera and the models; the screens' entries are for the screens and the scene
// design, and stay incomplete types here (this layer cannot include a screen's header).

#include "core/SceneElement.h"

namespace Engine {
class Transform;
}

namespace Main::View {

class Character;
class Cape;
class MasterCanvas;
class ColorPickerNewCanvas;
class BodyPartsViewer;
class NewCharacterCanvas;
class WaitingCanvas;
class ErrorCanvas;
class SaveCharacterCanvas;
class InfoCanvas;
class MenuCanvas;
class ColorGridCanvas;
class ColorOptionCanvas;

class RootView : public SceneElement {
public:
    Engine::Transform* camera = nullptr;
    Character* character = nullptr;
    Cape* cape = nullptr;
    MasterCanvas* masterCavas = nullptr;
    ColorPickerNewCanvas* colorPickerNew = nullptr;
    BodyPartsViewer* bodyPartsViewer = nullptr;
    NewCharacterCanvas* newCharacter = nullptr;
    WaitingCanvas* waitingCanvas = nullptr;
    ErrorCanvas* errorCanvas = nullptr;
    SaveCharacterCanvas* saveCharacter = nullptr;
    InfoCanvas* infoCanvas = nullptr;
    MenuCanvas* menuCanvas = nullptr;
    ColorGridCanvas* colorGridCanvas = nullptr;
    ColorOptionCanvas* colorOptionCanvas = nullptr;
};

}  // namespace Main::View
