#pragma once
// The first screen: a bar that fills over welcomeWaitTime seconds of app time (counted from the
// app's start, not the screen's), then "SUCCESS" and the continue hint; continuing opens the
// editor (scene 1). A continue before the bar is full does nothing.

#include "engine/core/Component.h"
#include "promo/config/LoadingProgress.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine


class CustomLoding : public Engine::Component {
public:
    Engine::Text* welcomePercentText = nullptr;  // authored
    Engine::Text* welcomeDoneText = nullptr;     // authored: the continue hint, shown when done
    Engine::Image* welcomeProgress = nullptr;    // authored: a horizontally filled image
    float welcomeWaitTime = 8.0f;
    bool welcomeDone = false;

    // Opens the editor once the bar is full.
    void OnClickContinueButton();

protected:
    void Update() override;
};
