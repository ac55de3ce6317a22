#pragma once
// The character: a 64x64 skin shown on six body parts (head, body, arms, legs), each with an
// inner layer and an outer layer, every face a body part of tiles. This is the model: the
// working texture, the picture formats and their conversion, and the write-back of the tiles.
// The files and downloads are left to the concrete character of storage/ (CharacterStorage),
// which the scene builds; the model tells the screens what happened through its events.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ColorGrid.h"
#include "core/ExportOutcome.h"
#include "core/SceneElement.h"
#include "core/SkinModel.h"
#include "engine/core/HandlerList.h"
#include "engine/gfx/Texture.h"

namespace Engine {
class Transform;
}

namespace Main::View {

class BodyPart;

// What an import or a download tells the user; the scene design turns each into its dialog.
enum class SkinNotice {
    WrongSize,             // neither 64x64 nor 64x32: the skin is unchanged
    GameSkinNotFound,      // no readable custom.png in the game's folder
    NameDownloadFailed,    // the skin of a typed player name did not arrive
    RandomDownloadFailed,  // the skin of a random player did not arrive
    DownloadEnded,         // a download ended, whatever its outcome: the waiting dialog closes
    AutoloadFailed,        // the saved skin could not be put on the body
};

class Character : public SceneElement, public SkinModel {
public:
    static constexpr int kSize = 64;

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
    // Authored: inside each arm part, the box of the 4-pixel-wide arm and that of the slim
    // 3-pixel-wide arm; one of the two is shown, as the skin says.
    std::vector<Engine::Transform*> wideArmBoxes;
    std::vector<Engine::Transform*> slimArmBoxes;
    std::vector<Engine::Color> colorMaps;
    std::vector<BodyPart*> bodyParts;
    // The faces of the arms shown and of the other parts: the 72 that are painted, written back
    // and recorded for undo.
    std::vector<BodyPart*> editedFaces;
    bool slimArms = false;
    std::shared_ptr<Engine::Texture> steveTexture;
    std::shared_ptr<Engine::Texture> blankTexture;
    std::string mcpeCustomSkinPath = "games/com.mojang/minecraftpe/custom.png";
    std::string mcpeCustomSkinFolderPath = "games/com.mojang/minecraftpe";
    bool tryAutoLoad = false;

    // Raised after an import has painted a new skin, so that every face re-reads its tiles.
    Engine::HandlerList<> skinReloaded;
    // Raised just before an import or a default skin replaces the skin being edited (not while
    // the character is set up), so that it can be set aside first.
    Engine::HandlerList<> designReplacing;
    // Raised for what an import or a download has to tell the user.
    Engine::HandlerList<SkinNotice> skinNotice;
    // Raised as an export runs, as the cape's exports do.
    Engine::HandlerList<ExportOutcome> exportReported;
    // The file the last gallery export wrote.
    std::filesystem::path lastExportedFile;

    // --- model ---
    void InitDefaultSkin();
    void InitBodyParts();
    void LoadSteveSkin();
    void LoadBlankSkin();
    Engine::Color GetColor(int x, int y) const override;
    bool HasColorMap() const override { return !colorMaps.empty(); }
    void Paint64x64TextureOnSkin(const std::shared_ptr<Engine::Texture>& s);
    void Paint64x32TextureOnSkin(const std::shared_ptr<Engine::Texture>& s);
    // Paints a 64x64 or 64x32 picture on the skin and tells the faces; any other size is refused.
    void HandleTexture(const std::shared_ptr<Engine::Texture>& texture);
    ColorGrid CurrentPixelColors() const;
    static void Colorize(ColorGrid& skinGrid, const BodyPart& bp, int i, int j);
    void UpdateSkinFromPixels();
    // Every face that has its tiles re-reads them from the colour map.
    void RefreshFaces();
    // Whether the skin has slim arms: the pixel at (50, 44), in the bottom face of a wide right
    // arm, is fully transparent.
    bool HasSlimArms() const;
    // Shows the slim or the wide arms and takes their faces as the edited ones.
    void ShowArms(bool slim);
    // After the skin's pixels changed by a load: the colour map, and the arms the skin asks for.
    void TakeSkin();

    // --- files and downloads (CharacterStorage) ---
    virtual void AutoLoad() = 0;
    virtual void AutoSave() = 0;
    virtual void LoadMCPE() = 0;
    virtual void LoadSkinGallery() = 0;
    virtual void LoadSkinOnine(const std::string& name) = 0;
    virtual void LoadRandomSkinOnine() = 0;
    virtual void SaveGallery() = 0;
    virtual void SaveMCPE() = 0;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Main::View
