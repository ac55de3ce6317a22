/*
 * Declares the settings the app knows and builds the configuration from them in layers. Load
 * declares the defaults, reads the settings file over them, applies the command line's overrides,
 * and only then derives the folders, so each folder reflects the final value. The first layer that
 * fails ends the load with its error, and no partly filled configuration is returned.
 */
#include "AppConfig.h"

#include <cstdlib>
#include <system_error>

#include "engine/sandbox/SandboxSettings.h"
#include "engine/sandbox/SdkSandboxSettings.h"
#include "promo/SdkExtraSettings.h"
#include "promo/ads/AdSettings.h"
#include "promo/config/SdkSettings.h"

void AppConfig::DeclareSettings(Engine::AppSettings& settings) {
    settings.Declare("dataDir", std::string(), "the app's own files; empty: $XDG_DATA_HOME/dorvane");
    settings.Declare("galleryDir", std::string(),
                     "the picture gallery (albums are subfolders); empty: the XDG pictures folder");
    settings.Declare(
        "externalStorage", std::string(),
        "where the game's folder games/com.mojang/minecraftpe is looked for; empty: $XDG_DATA_HOME/mcpelauncher");
    settings.Declare("logLevel", std::string("info"), "info, error or off",
                     Engine::SettingRule::OneOf({"info", "error", "off"}));
    settings.Declare("debugLogging", true, "when false, the app writes no log output at all");
    settings.Declare("vsync", true, "wait for the display's refresh between frames");
    settings.Declare("internetReachability", std::string("auto"),
                     "what the no-connection check sees: auto (the network interfaces), online or offline",
                     Engine::SettingRule::OneOf({"auto", "online", "offline"}));
    settings.Declare("permissions.refused", std::string(),
                     "runtime permissions the desktop refuses, comma-separated "
                     "(android.permission.WRITE_EXTERNAL_STORAGE, android.permission.CAMERA, ...); empty: all granted");
    settings.Declare("skins.serviceUrl", std::string("https://minotar.net/skin/"),
                     "the skin-by-player-name service: a player's skin is this address + the name + .png");
    settings.Declare("textureView.showAtStart", false, "show the 2D texture view beside the model at start (Tab)");
    // The SDK and sandbox parts declare their own keys; App::Loop later reads them back through
    // the matching Read functions.
    KorvelSdk::DeclareSdkSettings(settings);
    KorvelSdk::DeclareAdSettings(settings);
    Engine::Sandbox::DeclareAdSandboxSettings(settings);
    Engine::Sandbox::DeclareSdkSandboxSettings(settings);
    KorvelSdk::DeclareSdkExtraSettings(settings);
}

Engine::Result<AppConfig> AppConfig::Load(const CommandLine& commandLine, Engine::PathsEnvironment environment,
                                          const std::filesystem::path& executable) {
    Engine::Paths paths(std::move(environment));
    Engine::AppSettings settings;
    DeclareSettings(settings);

    if (commandLine.settingsFile) paths.SetSettingsFile(*commandLine.settingsFile);
    // Worked out before dataDir is read, so that setting cannot change where the settings file is
    // looked for.
    std::filesystem::path settingsFile = paths.SettingsFile();
    std::error_code ec;
    // A file named on the command line skips the existence test, so its absence reaches LoadFile.
    // With ec the test does not throw: a default path that cannot be examined counts as absent.
    if (commandLine.settingsFile || std::filesystem::exists(settingsFile, ec)) {
        auto loaded = settings.LoadFile(settingsFile);
        if (!loaded) return loaded.error();
    }
    // Applied after the file so that the command line wins, and in the order given. The first
    // override that is refused ends the load.
    for (const auto& [key, text] : commandLine.settingOverrides) {
        auto set = settings.Set(key, text);
        if (!set) return set.error();
    }

    // Has to follow both the file and the overrides, or a --data-dir on the command line would be
    // missed here.
    paths.SetPersistentDataFolder(settings.GetString("dataDir"));
    paths.SetGalleryRoot(settings.GetString("galleryDir"));
    paths.SetExternalStorageRoot(settings.GetString("externalStorage"));

    // getenv returns null when the variable is unset; the fallback below keeps that null pointer
    // from reaching DefaultRoots.
    const char* assetsOverride = std::getenv("DORVANE_ASSETS");
    Engine::Resources resources(Engine::Resources::DefaultRoots(executable, assetsOverride ? assetsOverride : ""));
    return AppConfig{std::move(settings), std::move(paths), std::move(resources)};
}
