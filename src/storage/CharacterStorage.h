#pragma once
// The character as the editor runs it: the skin model with its files and downloads. The files
// live in the data folder ("autosave.png" is read once at the first frame, as the cape may have
// left a skin there; the skin's own autosave is "autosave_skin.png"), in the game's folder
// (custom.png) and in the gallery (album "Dorvane"). Downloads come from the skin-by-player-name
// service at `skinServiceUrl`. The file side is here, the downloads in CharacterDownload.cpp.

#include <filesystem>
#include <optional>
#include <string>

#include "core/Character.h"
#include "engine/core/Task.h"
#include "engine/gfx/ImageCodec.h"

namespace Main::View {

class CharacterStorage final : public Character {
public:
    static constexpr const char* kSkinAutosave = "autosave_skin.png";
    static constexpr const char* kPickTitle = "Select a PNG image";
    static constexpr const char* kPickMimeType = "image/png";
    static constexpr int kPickMaxSize = 64;
    static constexpr const char* kGalleryAlbum = "Dorvane";
    static constexpr const char* kGalleryFile = "Skin";
    static constexpr const char* kWritePermission = "android.permission.WRITE_EXTERNAL_STORAGE";

    // A skin file or download is outside input: small limits, far above any skin.
    static Engine::DecodeLimits SkinDecodeLimits();

    // Wired by the scene design: the service's base address (the setting "skins.serviceUrl").
    std::string skinServiceUrl;

    // --- autoload and autosave ---
    void AutoLoad() override;
    void AutoLoadCallBack(const std::filesystem::path& path);
    // The skin's own autosave: written every second, read back at the first frame.
    void AutoSave() override;
    void AutoSaveCallBack(const std::filesystem::path& path);
    void RestoreSkinAutosave(const std::filesystem::path& path);
    bool skinRestored = false;  // the first frame's loads have run: the autosave may write

    // --- imports ---
    void LoadSkinGallery() override;
    void LoadMCPE() override;
    void LoadMCPECallBack(const std::string& path);
    std::optional<std::string> SearchMCPESkin(const std::string& dataPath) const;
    void LoadTextureFromDisk(const std::string& texturePath);

    // --- downloads ---
    void LoadSkinOnine(const std::string& name) override;
    void LoadRandomSkinOnine() override;
    Engine::Task<> Load(std::string url, bool random);
    // Drops the downloads under way: they end without touching the skin or telling the user.
    void CancelDownloads();
    int downloadsInFlight = 0;
    std::string lastDownloadUrl;

    // --- exports ---
    void SaveGallery() override;
    void SaveMCPE() override;
    void SaveMCPECallBack(const std::string& path);
    std::optional<std::string> SearchMCPEFolder(const std::string& dataPath) const;
    bool SaveSkinToPath(const std::string& path);
    bool FoundMCPESkin(const std::string& path) const;
    bool FoundMCPEFolder(const std::string& path) const;
    static void SaveImageCallback(const std::string& error);

protected:
    // Clears what a kill left of the skin's autosave.
    void Start() override;

private:
    std::filesystem::path PersistentDataPath() const;
    int downloadGeneration = 0;
    int liveDownloads = 0;  // of the current generation: the waiting dialog waits for these
};

}  // namespace Main::View
