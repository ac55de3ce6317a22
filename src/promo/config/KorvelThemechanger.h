#pragma once
// Recolours the screens with the SDK's colour themes: each theme's panel colour goes to its
// images and becomes the main camera's background. Nothing in the app uses it yet.

#include <vector>

#include "engine/core/Component.h"
#include "promo/config/ThemeDataKv.h"

namespace KorvelSdk {

class KorvelThemechanger : public Engine::Component {
public:
    std::vector<ThemeDataKv> themeData;  // authored

    // Every theme in order: its images and procedural images take MainPanelColor and so does
    // the main camera's background (the last theme's colour stays). Texts are left alone.
    void ChangeColor();
};

}  // namespace KorvelSdk
