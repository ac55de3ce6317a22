#pragma once
// The preview's character as the editor runs it: the gallery import, the downloads from the
// skin-by-player-name service at `skinServiceUrl`, and the export of the shown skin to the gallery
// album "Dorvane" as "CharacterSkin".

#include <string>

#include "core/CharacterMain.h"
#include "engine/core/Task.h"

namespace Main::View {

class CharacterMainStorage final : public CharacterMain {
public:
    static constexpr const char* kGalleryAlbum = "Dorvane";
    static constexpr const char* kGalleryFile = "CharacterSkin";

    // Wired by the scene design: the setting "skins.serviceUrl".
    std::string skinServiceUrl;

    void LoadSkinGallery() override;
    void LoadSkinOnine(const std::string& name) override;
    void LoadRandomSkinOnine() override;
    Engine::Task<> Load(std::string url, bool random);
    // Drops the downloads under way: they end without touching the skin or telling the user.
    void CancelDownloads();
    void SaveGallery() override;

    int downloadsInFlight = 0;
    std::string lastDownloadUrl;

    // A name as the random list holds it, without the white space at its end (a carriage return
    // of a list written on another system).
    static std::string TrimEnd(std::string name);

private:
    int downloadGeneration = 0;
    int liveDownloads = 0;
};

}  // namespace Main::View
