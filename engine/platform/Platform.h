#pragma once
// Where the app's components find the platform's stores: the key-value settings store, the
// persistent-data folder and the built-in resources. The app points it at its real ones at start;
// tests point it at temporary ones. Until then the store lives in memory, there is no data folder
// (file operations refuse to run) and no resource is found.

#include <filesystem>

#include "engine/core/Service.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SettingsStore.h"

namespace Engine {

class Runtime;

class Platform : public Service {
public:
    explicit Platform(Runtime&);

    SettingsStore& prefs() { return store ? *store : fallbackStore; }
    void SetPrefs(SettingsStore* value) { store = value; }

    // Empty until set.
    const std::filesystem::path& persistentDataPath() const { return dataFolder; }
    void SetPersistentDataPath(std::filesystem::path folder) { dataFolder = std::move(folder); }

    const Resources& resources() const { return resourceSet; }
    void SetResources(Resources value) { resourceSet = std::move(value); }

private:
    SettingsStore fallbackStore;
    SettingsStore* store = nullptr;
    std::filesystem::path dataFolder;
    Resources resourceSet{{}};
};

}  // namespace Engine
