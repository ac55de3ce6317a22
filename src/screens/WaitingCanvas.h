#pragma once
// The dialog shown while a skin downloads. The code that showed it hides it when the download has
// ended, on every path. The user may also give up waiting (its Cancel, or Escape): the download
// runs on, and its caller drops what it brings when `cancelledByUser` is set.

#include <cstdint>
#include <string>

#include "core/SceneElement.h"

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
    // The user's cancel: hides the dialog and marks the wait cancelled.
    void Cancel();
    // Escape belongs to the dialog this frame: it is up, or Escape has just closed it.
    bool TakesEscape() const;

protected:
    void Update() override;

private:
    int64_t cancelledFrame = -1;
};

}  // namespace Main::View
