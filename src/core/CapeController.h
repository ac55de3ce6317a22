#pragma once
// Holds the live cape model and the built-in catalogue of capes, and imports pictures into the
// model by their size. Its first instance is the single one everyone reaches through Instance().

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/gfx/Texture.h"

namespace Engine {
class Runtime;
class SceneObject;
}  // namespace Engine

namespace Main::View {
class Cape;
}

class CapeController : public Engine::Component {
public:
    // The first cape controller of the runtime's scene.
    static CapeController* Instance(Engine::Runtime& runtime);

    std::vector<std::shared_ptr<Engine::Texture>> capeTextures;  // 22x17 catalogue capes, authored
    Main::View::Cape* currentcap = nullptr;                      // authored
    Engine::SceneObject* onlineCapCatalogue = nullptr;           // authored
    int pageNum = 1;
    int minPage = 1;                               // authored
    int maxPage = 1;                               // authored
    Engine::SceneObject* maincharacter = nullptr;  // authored

    // The catalogue cape chosen last, kept in the settings store under "currentCapInt".
    int currentCapInt() const;
    void SetCurrentCapInt(int value);

    // Slot 0..7 of the catalogue page shown.
    void ChangeCapTexture(int imageIndex);
    void ChangePickCapeTexture(const std::shared_ptr<Engine::Texture>& pickedTexture2D);
    void ChangePickElytraTexture(const std::shared_ptr<Engine::Texture>& pickedTexture2D);
    void SetLastSelectedCapeSkin();

protected:
    void Awake() override;
};
