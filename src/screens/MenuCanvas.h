#pragma once
// The app menu opened from the main screen: rate, about, privacy policy, how-to-use, tutorial,
// share and cancel. Every entry plays the click sound; all but How-to-use close the menu before
// they act. Web addresses come from the remote configuration as they stand.

#include <functional>

#include "core/SceneElement.h"

namespace Engine {
class SceneObject;
}

namespace Main::View {

class MenuCanvas : public SceneElement {
public:
    Engine::SceneObject* tutorialPanel = nullptr;      // authored: shown by the Tutorial entry
    Engine::SceneObject* howToUseSkinPanel = nullptr;  // authored; no entry opens it
    std::function<void()> privacyChoices;              // authored: shows the consent form again

    // The main screen's menu button.
    void Show();

    void ClickButtonRateThis();
    void ClickButtonAbout();
    void ClickButtonPolicy();
    void ClickButtonPrivacyChoices();
    void ClickButtonHowToUse();
    void ClickButtonTutorial();
    void ClickButtonShare();
    void ClickButtonCancel();
    // The tutorial panel's own close control.
    void CloseTutorial();

private:
    void PlayClick();
    void Close();
};

}  // namespace Main::View
