#pragma once
// The tool options strip at the bottom of the main screen: brush size with its number, mirror
// painting, strokes across edges and the rectangle's fill, each shown while the active tool
// uses it, the shown ones packed side by side; the toggles are marked while on.

#include <vector>

#include "core/SceneElement.h"

namespace Engine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace Engine

namespace Main::Controller {
class Brush;
class RootController;
}  // namespace Main::Controller

namespace Main::View {

class CircleButton;

class BrushOptionsStrip : public SceneElement {
public:
    // Wired by the scene design.
    Controller::Brush* brush = nullptr;
    Controller::RootController* ctrl = nullptr;
    Engine::RectTransform* panel = nullptr;  // the strip's background, hidden with nothing to show
    Engine::SceneObject* sizeGroup = nullptr;
    Engine::Text* sizeText = nullptr;
    CircleButton* mirror = nullptr;
    CircleButton* crossEdges = nullptr;
    CircleButton* filled = nullptr;
    CircleButton* eraserLines = nullptr;
    float spacing = 12.0f;  // between shown items

    // What the active tool uses.
    struct Uses {
        bool size = false, mirror = false, crossEdges = false, filled = false, eraserLines = false;
        bool any() const { return size || mirror || crossEdges || filled || eraserLines; }
        bool operator==(const Uses&) const = default;
    };
    Uses UsedNow() const;

protected:
    void LateUpdate() override;

private:
    Uses shown;
    bool laidOut = false;
    void Layout(const Uses& uses);
};

}  // namespace Main::View
