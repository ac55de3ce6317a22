#pragma once
// What the message dialogs share: every Show writes the title, then the information text, then
// makes the dialog visible, so a dialog shown again simply takes the new texts.

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace Main::View {

inline void ShowDialog(Engine::SceneObject& dialog, Engine::Text* title, const std::string& titleText,
                       Engine::Text* info, const std::string& infoText) {
    if (title) title->text = titleText;
    if (info) info->text = infoText;
    dialog.SetActive(true);
}

}  // namespace Main::View
