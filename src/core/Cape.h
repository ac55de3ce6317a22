#pragma once
// The cape and elytra model the user paints: two 3D models of body parts (one shown at a time)
// and the working texture `skin` holding the cape (22x17) or elytra (24x22) rectangle of the
// layout in use. Loading a picture fills `skin` and the colour map and recolours the tiles;
// writing back copies the tiles into `skin`. The storage side (templates, autosave, restore,
// imports, exports) lives in storage/: CapeStorage is the concrete model with its files, and the
// model reaches its files only through the two operations it leaves to it.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/CapeResolution.h"
#include "core/ColorGrid.h"
#include "core/ExportOutcome.h"
#include "core/SceneElement.h"
#include "core/SkinModel.h"
#include "engine/core/HandlerList.h"
#include "engine/core/Task.h"
#include "engine/gfx/Texture.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Main::View {

class BodyPart;

using TexturePtr = std::shared_ptr<Engine::Texture>;

class Cape : public SceneElement, public SkinModel {
public:
    TexturePtr skin = std::make_shared<Engine::Texture>(22, 17);
    TexturePtr capeTexture;
    Engine::SceneObject* capeObject = nullptr;    // authored
    Engine::SceneObject* elytraObject = nullptr;  // authored
    std::vector<BodyPart*> bodyCapeParts;
    std::vector<BodyPart*> bodyelytraParts;
    bool tryAutoLoad = false;
    std::vector<Engine::Color> colorMaps;
    CapeResolution CurrentResolution = CapeResolution::C2217;
    TexturePtr capeTexture2217;
    TexturePtr capeTexture6432;
    TexturePtr capeTexture512256;
    TexturePtr elytraTexture6432;
    TexturePtr AutoSavedTexture;
    TexturePtr elytraTexture;  // authored: the default elytra picture
    TexturePtr subElytraTexture;
    std::vector<Engine::SceneObject*> GridObjects;  // authored
    std::string mcpeCustomSkinPath = "games/com.mojang/minecraftpe/custom.png";
    std::string mcpeCustomSkinFolderPath = "games/com.mojang/minecraftpe";
    TexturePtr galleryPickedTexture;

    // Raised with the name of the layout a load switched to; the main screen's header shows it.
    Engine::HandlerList<const std::string&> headerTextChanged;
    // Raised as an export runs; the scene design connects it to the dialogs and the rating prompt.
    Engine::HandlerList<ExportOutcome> exportReported;
    // Raised when the saved design could not be restored: what is wrong with it (as a user reads
    // it) and the name it was kept under.
    Engine::HandlerList<const std::string&, const std::string&> autosaveSetAside;
    // Raised just before a new design, an import or a reopened design replaces the one being
    // edited, while the tiles still show it; the scene design keeps it in the recent designs.
    Engine::HandlerList<> designReplacing;
    // The file the last export wrote (the gallery picture or the game's custom.png).
    std::filesystem::path lastExportedFile;

    // --- model ---
    int LastMode() const;
    void SetLastMode(int value);

    Engine::Color GetColor(int x, int y) const override;
    bool HasColorMap() const override { return !colorMaps.empty(); }

    void RefreshModels();
    void OnClickGridOnOff(bool selected);
    void NewSetup(CapeResolution cape);
    void LoadSkinWithTexture(TexturePtr cape);
    void LoadElytraWithTexture(TexturePtr elytra);
    void LoadDefaultCapeSkin();
    void LoadDefaultElytraSkin();
    void TempLoadCape();
    void TempLoadElytra();
    void Paint22x17TextureOnSkin(const TexturePtr& s);
    static void OverrideTextureWithSubtexture(Engine::Texture* mainTexture, const Engine::Texture* subTexture,
                                              glm::vec2 offset);
    void InitCapeBodyParts(Engine::Transform& parent);
    void InitElytraBodyParts(Engine::Transform& parent);
    std::optional<ColorGrid> CurrentPixelColors(CapeResolution capeResolution) const;
    static void Colorize(ColorGrid& skinGrid, const BodyPart& bp, int i, int j);
    void UpdateSkinFromPixels(CapeResolution cape);

    // --- storage ---
    // The restore at wake: the autosave, or the layout's default when there is none.
    virtual Engine::Task<> InitDefaultSkin() = 0;
    virtual void SaveTexureOnPersistentDataPath(const TexturePtr& resource, const std::string& fileName) = 0;
    void SaveImageOnPersistentDataPathFromResource(const std::string& resourceName, const std::string& fileName);
    void ReplaceTextureInPersistentDataPath(const std::string& fileName, const TexturePtr& newTexture);
    Engine::Task<> LoadGalleryPickedTexture(std::string textureFileName);
    Engine::Task<> LoadGalleryPickedTexturep1(std::string textureFileName);
    Engine::Task<> LoadGalleryPickedTexturep2(std::string textureFileName);
    Engine::Task<> LoadGalleryPickedTexturep3(std::string textureFileName);
    Engine::Task<> LoadGalleryPickedElytraTexturep(std::string textureFileName);
    // `failure`, when given, receives why the file that is there could not be loaded.
    Engine::Task<> LoadAutoSavedTexture(std::string textureFileName, std::string* failure = nullptr);
    void LoadCapeSkinFromGallery(const TexturePtr& pickedTexture2D);
    void LoadCapeSkinFromGallery6432(const TexturePtr& pickedTexture2D);
    void AutoSave();
    void AutoSaveCallBack(const std::filesystem::path& path);

    // --- export ---
    int LastSavedIndex() const;
    void SetLastSavedIndex(int value);
    // Composes the design onto the template of layout `index` (0 to 2 capes, other values the
    // elytra) and saves it to the gallery 0.2 s later.
    void SaveGallery(int index);
    Engine::Task<> WaitDelay(TexturePtr image, std::string name);
    void SaveMCPE();
    void SaveMCPECallBack(const std::string& path);
    // The game folder below the shallowest ancestor of dataPath that holds it.
    std::optional<std::string> SearchMCPEFolder(const std::string& dataPath) const;
    // Writes `skin` as PNG, replacing the file in one step; false (logged) on failure.
    bool SaveSkinToPath(const std::string& path);

    // The main screen's header (through headerTextChanged): the layout being edited.
    void SetHeaderText(const std::string& text);

protected:
    void Awake() override;

    void LogSetColor0() const;
    std::filesystem::path PersistentDataPath() const;
    // One load task: the file in the data folder decoded into *target, or target kept.
    // `failure`, when given, receives why a file that is there could not be loaded.
    Engine::Task<> LoadPersistentTexture(std::string fileName, TexturePtr* target, std::string firstLog,
                                         std::string existLog, std::string* failure = nullptr);

private:
    // The cape model shown and the elytra hidden, or the other way round.
    void ShowModel(bool cape);
};

// "RGBA(0.231, 0.600, 0.847, 1.000)": how a colour appears in log lines.
std::string ColorText(Engine::Color color);
// "Texture(64x32)", or "null": how a picture appears in log lines.
std::string TextureText(const Engine::Texture* texture);

}  // namespace Main::View
