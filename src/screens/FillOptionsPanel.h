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

    static constexpr float kFadedAlpha = 0.35f;

protected:
    void LateUpdate() override;
};

}  // namespace Main::View
