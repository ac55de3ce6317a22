/*
 * Marks the button whose position equals the stored theme index, each time the panel is enabled or
 * Refresh() is called.
 */
#include "screens/ThemePanel.h"

#include "engine/core/SceneObject.h"
#include "screens/CircleButton.h"
#include "screens/ThemeManager.h"

void ThemePanel::OnEnable() { Refresh(); }

void ThemePanel::Refresh() {
    // Without a theme manager, -1 matches no position, so every button is unmarked.
    const int current = themes ? themes->ThemeIndex() : -1;
    for (size_t n = 0; n < themeButtons.size(); ++n) {
        Main::View::CircleButton* button = themeButtons[n];
        if (!button) continue;
        if (int(n) == current) {
            button->MarkSelected();
        } else {
            button->MarkDeselected();
        }
    }
}

void ThemePanel::Close() { gameObject().SetActive(false); }
