#pragma once
// The dialog shown while a skin downloads. The code that showed it hides it when the download has
// ended, on every path. The user may also give up waiting (its Cancel, or Escape): whoever
// started the download drops what it brings.

#include <string>

#include "core/SceneElement.h"
#include "engine/core/HandlerList.h"

namespace Engine {
class Text;
}

namespace Main::View {

class WaitingCanvas : public SceneElement {
public:
    Engine::Text* title = nullptr;  // authored
    Engine::Text* info = nullptr;   // authored
    // The wait shown last was cancelled by the user; cleared by every Show.
    bool cancelledByUser = false;

    void ShowLoadingSkinOnlineWaiting();
    void ShowCustomInformation(const std::string& titleString, const std::string& infoString);
    void Hide();
    // The user's cancel (its Cancel, or Escape): hides the dialog, marks the wait cancelled and
    // raises `cancelled`.
    void Cancel();
    Engine::HandlerList<> cancelled;
};

}  // namespace Main::View
