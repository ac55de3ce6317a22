#pragma once
// Where the app's components find the platform's stores: the key-value settings store, the
// persistent-data folder, the gallery, external storage and the built-in resources. The app points it at its real ones at start;
// tests point it at temporary ones. Until then the store lives in memory, there is no data folder
// (file operations refuse to run) and no resource is found. The folders are kept in the runtime's
// PlatformFolders, which code that must not depend on the settings store reads instead.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/core/Service.h"
#include "engine/platform/PlatformFolders.h"
#include "engine/platform/Resources.h"
#include "engine/services/SettingsStore.h"

namespace Engine {

class Runtime;

class Platform : public Service {
public:
    explicit Platform(Runtime&);

    SettingsStore& prefs() { return store ? *store : fallbackStore; }
    // Writes a setting for components that go on whatever happens: a failed write is logged.
    void StorePref(std::string_view key, std::int64_t value);
    void StorePref(std::string_view key, std::string_view value);
    void SetPrefs(SettingsStore* value) { store = value; }

    // Empty until set.
    const std::filesystem::path& persistentDataPath() const { return folders.persistentDataPath(); }
    void SetPersistentDataPath(std::filesystem::path folder) { folders.SetPersistentDataPath(std::move(folder)); }

    // The picture gallery (albums are its subfolders) and the external-storage root under which
    // the game's folder is looked for. Empty until set.
    const std::filesystem::path& galleryRoot() const { return folders.galleryRoot(); }
    void SetGalleryRoot(std::filesystem::path folder) { folders.SetGalleryRoot(std::move(folder)); }
    const std::filesystem::path& externalStorageRoot() const { return folders.externalStorageRoot(); }
    void SetExternalStorageRoot(std::filesystem::path folder) { folders.SetExternalStorageRoot(std::move(folder)); }

    const Resources& resources() const { return resourceSet; }
    void SetResources(Resources value) { resourceSet = std::move(value); }

private:
    PlatformFolders& folders;
    SettingsStore fallbackStore;
    SettingsStore* store = nullptr;
    Resources resourceSet{{}};
};

}  // namespace Engine
