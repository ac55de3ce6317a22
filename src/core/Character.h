#pragma once
// The character: a 64x64 skin shown on six body parts (head, body, arms, legs), each with an
// inner layer and an outer layer, every face a body part of tiles. It shows the built-in default
// skin; once per scene, at its first frame, it reads the autosave in case that holds a skin.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneElement.h"
#include "core/SkinModel.h"
#include "engine/core/HandlerList.h"
#include "engine/gfx/Texture.h"

namespace Engine {
class Transform;
}

namespace Main::View {

class BodyPart;

class Character : public SceneElement, public SkinModel {
public:
    std::shared_ptr<Engine::Texture> skin;
    // Authored: the parts of the inner and outer layers.
    Engine::Transform* head = nullptr;
    Engine::Transform* body = nullptr;
    Engine::Transform* leftArm = nullptr;
    Engine::Transform* rightArm = nullptr;
    Engine::Transform* leftLeg = nullptr;
    Engine::Transform* rightLeg = nullptr;
    Engine::Transform* headCloth = nullptr;
    Engine::Transform* bodyCloth = nullptr;
    Engine::Transform* leftArmCloth = nullptr;
    Engine::Transform* rightArmCloth = nullptr;
    Engine::Transform* leftLegCloth = nullptr;
    Engine::Transform* rightLegCloth = nullptr;
    std::vector<Engine::Color> colorMaps;
    std::vector<BodyPart*> bodyParts;
    std::shared_ptr<Engine::Texture> steveTexture;
    std::shared_ptr<Engine::Texture> blankTexture;
    std::string mcpeCustomSkinPath = "games/com.mojang/minecraftpe/custom.png";
    std::string mcpeCustomSkinFolderPath = "games/com.mojang/minecraftpe";
    bool tryAutoLoad = false;

    void InitDefaultSkin();
    void InitBodyParts();
    void LoadSteveSkin();
    Engine::Color GetColor(int x, int y) const override;
    bool HasColorMap() const override { return !colorMaps.empty(); }
    void Paint64x64TextureOnSkin(const std::shared_ptr<Engine::Texture>& s);
    void AutoLoad();
    void AutoLoadCallBack(const std::filesystem::path& path);

    // The skin sources the new-skin screen and the catalogue choose from.
    void HandleTexture(const std::shared_ptr<Engine::Texture>& texture);
    void LoadMCPE();
    void LoadSkinGallery();
    void LoadSkinOnine(const std::string& name);
    void LoadRandomSkinOnine();

    // Raised after an import has painted a new skin, so that every face re-reads its tiles.
    Engine::HandlerList<> skinReloaded;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Main::View
