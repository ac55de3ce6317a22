#pragma once
// A stand-alone elytra model: loads its default elytra picture at creation and shows it on the
// body parts of its own subtree (which still read their colours from the scene's cape model).

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/gfx/Texture.h"

namespace Engine {
class Transform;
}

namespace Main::View {

class BodyPart;

class Elytra : public Engine::Component {
public:
    std::shared_ptr<Engine::Texture> skin;
    std::shared_ptr<Engine::Texture> elytraTexture;  // authored
    std::shared_ptr<Engine::Texture> subElytraTexture;
    Engine::Transform* ElytraTrans = nullptr;  // authored
    std::vector<BodyPart*> bodyParts;
    std::vector<Engine::Color> colorMaps;
    bool tryAutoLoad = true;

    void LoadDefaultElytraSkin();
    void TempLoad();
    Engine::Color GetColor(int i, int j) const;
    void Paint2422TextureOnSkin(const std::shared_ptr<Engine::Texture>& s);

protected:
    void Awake() override;
};

}  // namespace Main::View
