#pragma once
// The notice dialog for successes and the about text: a title and an information text over a
// modal card, closed by its OK control.

#include <string>

#include "core/SceneElement.h"

namespace Engine {
class Text;
}

namespace Main::View {

class InfoCanvas : public SceneElement {
public:
    Engine::Text* title = nullptr;  // authored
    Engine::Text* info = nullptr;   // authored
    // The maker's address shown in the about text; authored.
    std::string contactEmail = "support@quillet.example";

    void Show(const std::string& t, const std::string& i);
    void ShowAboutUsInfo();
    void ShowMCPEExportSuccessInfo();
    void ShowGalleryExportSuccessInfo();
    void Hide();
};

}  // namespace Main::View
