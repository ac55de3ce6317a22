#pragma once
// Body mode's two faces: the animated preview (the default each time body mode is entered) and
// painting the skin on the editable character. It sits on the object the body button flips
// (`mainCharecter`), so it is active exactly in body mode; the editable character is shown in
// cape mode (wearing the cape being painted) and while the skin is painted.
//
// The two characters keep one skin: entering the painting takes the preview's skin when it
// changed since the last time (64x64 and 64x32 pictures only; not the built-in skin the preview
// starts with, which would replace the skin painted before), going back shows the painted skin
// on the preview, and a skin chosen while painting goes on both at once.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

namespace Engine {
class SceneObject;
}

namespace Main::View {
class CircleButton;
class Character;
class CharacterMain;
}  // namespace Main::View

namespace Scenes {

class PreviewStage : public Engine::Component {
public:
    // Wired by the scene design.
    Main::View::CharacterMain* preview = nullptr;
    Main::View::Character* character = nullptr;
    Engine::SceneObject* buttons = nullptr;           // the body-mode buttons of the main screen
    Main::View::CircleButton* paintButton = nullptr;  // ringed while the skin is painted
    Engine::SceneObject* capeModel = nullptr;         // the editor's cape, hidden in body mode
    // Whether the editor (not the collection view) is showing; always when unset.
    std::function<bool()> editorShowing;

    bool paintingSkin = false;
    int motion = 0;  // 0 walk, 1 idle, 2 fly

    void ShowPainting(bool paint);
    void TogglePainting() { ShowPainting(!paintingSkin); }
    void NextMotion();
    void SetMotion(int value);
    const char* motionName() const;

    // The preview's skin changed: while painting, the painted character follows.
    void OnPreviewSkinChanged();
    // The editable character took a skin of its own (a built-in one, the game's): the preview
    // shows it too.
    void OnCharacterSkinReloaded();

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Keeps what shows true to the face and to the view: the collection view hides both
    // characters, and coming back from it shows the right one again.
    void LateUpdate() override;

private:
    void TakePreviewSkin();
    void MarkPaintButton();
    void ShowPaintedSkin();
    int seenSkinVersion = -1;
    bool copying = false;
};

}  // namespace Scenes
