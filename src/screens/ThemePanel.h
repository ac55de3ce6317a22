#pragma once
// The background chooser: one button per theme, the one in use marked. The marks follow the
// theme in use each time the panel opens; a choice made while it is open calls Refresh().

#include <vector>

#include "engine/core/Component.h"

namespace Main::View {
class CircleButton;
}
class ThemeManager;

class ThemePanel : public Engine::Component {
public:
    ThemeManager* themes = nullptr;                       // authored
    std::vector<Main::View::CircleButton*> themeButtons;  // authored, one per theme in index order

    // Marks the button of the theme in use and unmarks the others.
    void Refresh();
    void Close();

protected:
    void OnEnable() override;
};
