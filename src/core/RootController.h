#pragma once
// The controller registry, and the gate every painting tool asks before it touches the model.

#include <functional>

#include "core/SceneElement.h"

namespace Engine {
class SceneObject;
}
namespace Main::View {
class Pixel;
}

namespace Main::Controller {

class PencilController;
class CameraController;
class BucketController;
class EraserController;
class ColorController;
class DropperController;
class SoundController;
class BodyPartsController;
class ClothingController;
class UndoRedoController;
class NewCharacterController;
class RandomSkinController;
class Brush;
class RectangleController;
class ToneBrushController;

class RootController : public SceneElement {
public:
    // Wired by the scene design.
    PencilController* pencil = nullptr;
    CameraController* camera = nullptr;
    BucketController* bucket = nullptr;
    EraserController* eraser = nullptr;
    ColorController* color = nullptr;
    DropperController* dropper = nullptr;
    SoundController* sound = nullptr;
    BodyPartsController* bodyParts = nullptr;
    ClothingController* clothing = nullptr;
    UndoRedoController* undoRedo = nullptr;
    NewCharacterController* newCharacter = nullptr;
    RandomSkinController* randomSkin = nullptr;
    // Brush tools: the shared brush settings and the tools beside the four above.
    Brush* brush = nullptr;
    RectangleController* rectangle = nullptr;
    ToneBrushController* darken = nullptr;
    ToneBrushController* lighten = nullptr;
    ToneBrushController* noise = nullptr;

    // Wired by the scene design: the screens that cover the model.
    Engine::SceneObject* colorPickerObject = nullptr;
    Engine::SceneObject* newCharacterObject = nullptr;
    // Wired by the scene design: the animated preview, which shows the skin but is not painted.
    Engine::SceneObject* previewObject = nullptr;
    // Filled from the view registry when the registry wakes.
    Engine::SceneObject* bodyPartsViewerObject = nullptr;

    // Wired by the scene design: true while something else (a clip being recorded) holds the tools.
    std::function<bool()> toolsHeld;

    // Whether a painting tool may act on the model this frame: not while the camera is turning,
    // nor while the colour picker, the body-parts panel or the new-skin screen is open, nor while
    // the animated preview shows, nor while the tools are held.
    bool AllowAction() const;

    // Wired by the scene design: the flat texture view beside the model, a second surface the
    // tools paint on. Whether the pointer is over it (and nothing covers it there), and the tile
    // of the texel under the pointer (null off every face, or while the view pans).
    std::function<bool()> pointerOnTextureView;
    std::function<View::Pixel*()> tileInTextureView;
    bool PointerOnTextureView() const { return pointerOnTextureView && pointerOnTextureView(); }

protected:
    void Awake() override;
};

}  // namespace Main::Controller
