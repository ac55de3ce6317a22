#pragma once
// The failure dialog: a title and an information text over a modal card, closed by its OK
// control. Callers choose the message; the common ones are fixed here so they pass no text.

#include <string>

#include "core/SceneElement.h"

namespace Engine {
class Text;
}

namespace Main::View {

class ErrorCanvas : public SceneElement {
public:
    Engine::Text* title = nullptr;  // authored
    Engine::Text* info = nullptr;   // authored

    void ShowCustomError(const std::string& titleString, const std::string& infoString);
    // `random`: a random skin was being fetched rather than one by player name.
    void ShowLoadingSkinOnlineError(bool random);
    void ShowSkinWrongSizeError();
    void ShowCantFindMCPESkinError();
    void ShowCantSaveMCPESkinError();
    void ShowCantSaveGallerySkinError();
    void Hide();
};

}  // namespace Main::View
