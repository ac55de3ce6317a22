/*
 * Writes the colours straight into the widgets and the main camera, which is looked up once per
 * call; the old colours are not kept.
 */
#include "promo/config/KorvelThemechanger.h"

#include "engine/core/Log.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/Image.h"

namespace KorvelSdk {

void KorvelThemechanger::ChangeColor() {
    Engine::Camera* camera = Engine::Camera::Main(runtime());
    // Images are still recoloured without a camera; the error is logged once, before the loop.
    if (!camera && !themeData.empty()) Engine::Log::Error("theme colours: there is no main camera");
    for (const ThemeDataKv& theme : themeData) {
        for (Engine::Image* image : theme.allImages) {
            if (image) image->color = theme.MainPanelColor;
        }
        for (Engine::Image* image : theme.allProceduralImages) {
            if (image) image->color = theme.MainPanelColor;
        }
        if (camera) camera->backgroundColor = theme.MainPanelColor;
    }
}

}  // namespace KorvelSdk
