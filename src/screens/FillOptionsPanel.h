#pragma once
// The fill tool's options on the main screen: shown only while the fill tool is selected, and
// kept true to the tool each frame (its mode, tolerance and whether it crosses faces). The
// tolerance and across-faces controls fade while the tool fills whole faces, where they do not
// apply.

#include <vector>

#include "core/SceneElement.h"

namespace Engine {
class Graphic;
class Image;
class SceneObject;
class Text;
}  // namespace Engine

namespace Main::Controller {
class BucketController;
}

namespace Main::View {

class FillOptionsPanel : public SceneElement {
public:
    // Wired by the scene design.
    Controller::BucketController* bucket = nullptr;
    Engine::SceneObject* strip = nullptr;
    Engine::Text* modeText = nullptr;
    Engine::Image* modeBackground = nullptr;
    Engine::Text* toleranceText = nullptr;
    Engine::Image* acrossBackground = nullptr;
    // What fades in whole-face mode.
    std::vector<Engine::Graphic*> floodOnly;
    // Where the strip goes, in the main screen's units from its bottom-left corner: its left edge
    // and height above the bottom; the room to keep free at the right for the bottom-right
    // buttons; and the height to rise to, over those buttons, when the window is too narrow.
    float left = 0.0f;
    float y = 0.0f;
    float rightReserve = 0.0f;
    float raisedY = 0.0f;

    static constexpr float kFadedAlpha = 0.35f;

protected:
    void LateUpdate() override;

private:
    void Place();
};

}  // namespace Main::View
