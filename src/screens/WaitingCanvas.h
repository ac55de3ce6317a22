#pragma once
// The dialog shown while a skin downloads. It has no control of its own: the code that showed it
// hides it when the download has ended, on every path.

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

    void ShowLoadingSkinOnlineWaiting();
    void ShowCustomInformation(const std::string& titleString, const std::string& infoString);
    void Hide();
};

}  // namespace Main::View
