#pragma once
// The row of recent colours under the header: one swatch per entry of the colour history, most
// recent first, empty slots drawn faint; each swatch's tooltip names its colour. A click on a
// swatch is bound to ColorHistory.Pick by the scene design.

#include <vector>

#include "core/SceneElement.h"

namespace Engine {
class Image;
class Tooltip;
}  // namespace Engine

namespace Main::Controller {
class ColorHistory;
class ColorController;
}

namespace Main::View {

class ColorHistoryRow : public SceneElement {
public:
    struct Slot {
        Engine::Image* fill = nullptr;   // shows the colour
        Engine::Image* frame = nullptr;  // marked while its colour is the paint colour
        Engine::Tooltip* tooltip = nullptr;
    };

    // Wired by the scene design.
    Controller::ColorHistory* history = nullptr;
    Controller::ColorController* color = nullptr;
    std::vector<Slot> slots;

    static constexpr const char* kEmptyTip = "Recent colours show here as you paint";

protected:
    void LateUpdate() override;

private:
    int shownVersion = -1;
};

}  // namespace Main::View
