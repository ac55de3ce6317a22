#pragma once
// Draws the tooltip of the widget under the pointer: once the pointer has rested on a widget that
// carries a Tooltip (the handler the event system reports, or one of its ancestors) for
// kDelaySeconds, the text shows just above and right of the pointer, kept on screen. A press, or
// the pointer moving to another widget, hides it.

#include <string>

#include "engine/core/Service.h"
#include "engine/core/WeakRef.h"

namespace Engine {

class Runtime;
class SceneObject;
class Text;
class Tooltip;

class TooltipLayer : public Service {
public:
    static constexpr double kDelaySeconds = 0.5;

    explicit TooltipLayer(Runtime& runtime);

    void OnFrameStart() override;

    // The text on screen; empty when none shows.
    std::string shownText() const;

private:
    void Show(const std::string& text);
    void Hide();
    void Build();

    Runtime& runtime;
    WeakRef<Tooltip> resting;  // the tooltip under the pointer
    double restingSince = 0.0;
    WeakRef<SceneObject> root;
    WeakRef<SceneObject> box;
    WeakRef<Text> label;
};

}  // namespace Engine
