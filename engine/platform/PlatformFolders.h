// The folders the platform hands out: persistent data, the picture gallery and external storage.
#pragma once
// The gallery's albums are its subfolders; the game's folder is looked for under external storage.
// The Platform hub reads and sets them here, so that code below the settings store (the gallery
// browser) finds them too. Empty until set.

#include <filesystem>
#include <utility>

#include "engine/core/Service.h"

namespace Engine {

class Runtime;

class PlatformFolders : public Service {
public:
    explicit PlatformFolders(Runtime&) {}

    const std::filesystem::path& persistentDataPath() const { return dataFolder; }
    void SetPersistentDataPath(std::filesystem::path folder) { dataFolder = std::move(folder); }
    const std::filesystem::path& galleryRoot() const { return galleryFolder; }
    void SetGalleryRoot(std::filesystem::path folder) { galleryFolder = std::move(folder); }
    const std::filesystem::path& externalStorageRoot() const { return externalFolder; }
    void SetExternalStorageRoot(std::filesystem::path folder) { externalFolder = std::move(folder); }

private:
    std::filesystem::path dataFolder;
    std::filesystem::path galleryFolder;
    std::filesystem::path externalFolder;
};

}  // namespace Engine
