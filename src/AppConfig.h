#pragma once
// The app's configuration, put together at start: settings (defaults < settings file < command
// line), the folders that follow from them, and the built-in resources.

#include <filesystem>

#include "CommandLine.h"
#include "engine/core/Result.h"
#include "engine/platform/AppSettings.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"

struct AppConfig {
    Engine::AppSettings settings;
    Engine::Paths paths;
    Engine::Resources resources;

    // Declares every setting the app knows, with its default and description.
    static void DeclareSettings(Engine::AppSettings& settings);

    // An explicitly named settings file must exist; the default one may be absent.
    static Engine::Result<AppConfig> Load(const CommandLine& commandLine, Engine::PathsEnvironment environment,
                                          const std::filesystem::path& executable);

    // Where the key-value store of the app lives.
    std::filesystem::path StoreFile() const { return paths.PersistentDataFolder() / "prefs.db"; }
};
