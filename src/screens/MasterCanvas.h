#pragma once
// The editor's main screen around the model: the header naming the layout, the colour button
// tinted with the paint colour, and the tool group (pencil, fill, dropper, eraser, turn) of
// which exactly one is marked and at most one tool object active.

#include <vector>

#include "core/SceneElement.h"
#include "engine/gfx/Color.h"

namespace Engine {
class Image;
class SceneObject;
class Text;
}  // namespace Engine

namespace Main::View {

class CircleButton;

class MasterCanvas : public SceneElement {
public:
    // Authored.
    CircleButton* buttonPencil = nullptr;
    CircleButton* buttonBucket = nullptr;
    CircleButton* buttonDropper = nullptr;
    CircleButton* buttonEraser = nullptr;
    CircleButton* buttonRotate = nullptr;
    Engine::Image* buttonColor = nullptr;
    Engine::Text* HeaderText = nullptr;
    Engine::SceneObject* button_grid = nullptr;  // its CircleButton is marked while grid lines show

    std::vector<CircleButton*> toggleGroup;  // built at start
    bool isEditorShowing = true;

    void UpdateButtonColor(Engine::Color color);
    void InitButtonGroup();
    void InitFirstMode();
    void DeselectAll();
    void DisableGroupControllers();

    void ClickButtonPencil();
    void ClickButtonBucket();
    void ClickButtonDropper();
    void ClickButtonEraser();
    void ClickButtonRotate();
    void ClickButtonZoomIn();
    void ClickButtonZoomOut();
    void ClickButtonUndo();
    void ClickButtonRedo();
    // Grid lines on when the button was unmarked, off when it was marked.
    void GridsOnOff(CircleButton* CB);

protected:
    void Start() override;

private:
    void Click();
    void SelectTool(CircleButton* button, Engine::Component* tool);
};

}  // namespace Main::View
