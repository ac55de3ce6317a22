#pragma once
// The SDK's loading overlay: the same bar as the first screen, filling over the manager's
// LoadingTime; continuing once it is full removes the overlay.

#include <optional>

#include "engine/core/Component.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace KorvelSdk {

// A scene load asked for in the background. The engine loads scenes at once, so this only
// records the request: scene and whether it may become active (nothing lets it).
struct SceneLoadRequest {
    int buildIndex = 0;
    bool allowSceneActivation = false;
};

class CustomLoding : public Engine::Component {
public:
    Engine::Text* welcomePercentText = nullptr;  // authored
    Engine::Text* welcomeDoneText = nullptr;     // authored: the continue hint, shown when done
    Engine::Image* welcomeProgress = nullptr;    // authored: a horizontally filled image
    float welcomeWaitTime = 8.0f;                // the manager's LoadingTime from the start on
    bool welcomeDone = false;
    std::optional<SceneLoadRequest> asyncLoad;

    // Asks for scene 1 with its activation held back and keeps the request. Nothing calls it.
    void LoadSceneAsync();
    // Removes the overlay once the bar is full.
    void OnClickContinueButton();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace KorvelSdk
