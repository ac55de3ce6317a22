#pragma once
// Turns SDL events into the engine's input events: pointer positions from window coordinates
// (top-left origin) into drawable pixels with the origin at the bottom-left, keys into KeyCodes,
// typed text, the window's close and file-drop requests, and its minimising and restoring. Kept
// apart from the window so that the mapping is tested without one.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <SDL_events.h>

#include "engine/input/Input.h"

namespace Engine {

class SdlEventTranslator {
public:
    // The drawable height and drawable pixels per window unit the positions are mapped with.
    void SetScreen(int drawableHeight, float dpiScale);

    // Appends the input events one SDL event stands for (none for most).
    void Translate(const SDL_Event& event, std::vector<InputEvent>& out);

    bool closeRequested() const { return closing; }
    // The window's size or pixel density changed since the last call.
    bool TakeResized();
    // Paths dropped on the window since the last call, in drop order.
    std::vector<std::string> TakeDroppedFiles();
    // True when the window was minimised or hidden, false when it was restored or shown, since the
    // last call (the latest of those); empty when neither happened.
    std::optional<bool> TakeWindowHidden();

private:
    glm::vec2 ToScreen(float windowX, float windowY) const;
    // Lets go of everything held when the window stops getting the events that would release it.
    void ReleaseAll(std::vector<InputEvent>& out);

    int height = 0;
    float scale = 1.0f;
    glm::vec2 lastPointer{0.0f};
    std::array<bool, Input::kButtonCount> buttonsHeld{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keysHeld{};
    bool closing = false;
    bool resized = false;
    std::optional<bool> windowHidden;
    std::vector<std::string> dropped;
};

// Cuts one frame's events before a button's release that follows its press among them, and returns
// the rest for the next frame: a click quicker than a frame still holds the button for a frame,
// which the tools that act while it is held need.
std::vector<InputEvent> HoldBackQuickReleases(std::vector<InputEvent>& events);

}  // namespace Engine
