#pragma once
// The background themes: the backdrop behind the model takes the material of the theme chosen
// last, remembered in the settings store under "ThemeIndex". Reached from anywhere through
// Instance(runtime): the first theme manager to come to life stays the one.

#include <vector>

#include "engine/core/Component.h"
#include "screens/ColorThemeClass.h"

namespace Engine {
class Image;
class MeshRenderer;
class Runtime;
class SceneObject;
class Text;
}  // namespace Engine

class ThemeManager : public Engine::Component {
public:
    // The theme of a first start, and the one a stored index that names no theme falls back to.
    static constexpr int kDefaultThemeIndex = 8;

    std::vector<ColorThemeClass> colorThemes;  // authored, indexed from 0
    static ThemeManager* Instance(Engine::Runtime& runtime);
    Engine::MeshRenderer* BGMR = nullptr;          // authored: the backdrop a theme recolours
    std::vector<Engine::Image*> ThemeImageColor1;  // authored, not recoloured
    std::vector<Engine::Text*> ThemeTextColor1;    // authored, not recoloured
    std::vector<Engine::Image*> ThemeImageColor2;  // authored, not recoloured
    std::vector<Engine::Text*> ThemeTextColor2;    // authored, not recoloured
    std::vector<Engine::SceneObject*> iosObjects;  // authored: what only an iPhone shows

    // Read from and written to the settings store each time.
    int ThemeIndex() const;
    void SetThemeIndex(int value);

    // The backdrop takes the theme's material and the index is remembered. An index that names
    // no theme (a damaged store) is logged and the default theme is taken instead.
    void ChangeTheThemeWithIndex(int index);
    // Hides iosObjects: this is never an iPhone.
    void RefreshUIBasedOnDevice();

protected:
    void Awake() override;
    void Start() override;
};
