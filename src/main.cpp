// dorvane: command line, configuration, and the frame loop.

#include <cstdio>
#include <string>
#include <vector>

#include "App.h"
#include "AppConfig.h"
#include "CommandLine.h"
#include "engine/core/Log.h"
#include "engine/services/SettingsStore.h"

// Checks run in a fixed order, each ending the program with its own exit code: 2 for a bad command
// line, configuration or log level, 1 when the data folder cannot be made, otherwise what
// App::Run() returns.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = CommandLine::Parse(args);
    if (!parsed) {
        std::fprintf(stderr, "dorvane: %s\n", parsed.error().message.c_str());
        return 2;
    }
    const CommandLine& commandLine = *parsed;
    // Answered before the configuration is loaded, so a broken settings file cannot stop it.
    if (commandLine.version) {
        std::printf("Dorvane %s\n", DORVANE_VERSION);
        return 0;
    }

    auto executable = Engine::Paths::CurrentExecutable();
    auto config = AppConfig::Load(commandLine, Engine::PathsEnvironment::FromProcess(),
                                  executable ? *executable : std::filesystem::path(argv[0]));
    // Comes after loading because the settings list is printed from the loaded configuration. If
    // loading failed, the usage text still appears, followed by the error and exit code 2.
    if (commandLine.help) {
        std::printf("%s\nSettings (JSON settings file, or --set KEY=VALUE):\n%s", CommandLine::Usage().c_str(),
                    config ? config->settings.DescribeText().c_str() : "");
        if (!config) std::fprintf(stderr, "dorvane: %s\n", config.error().message.c_str());
        return config ? 0 : 2;
    }
    if (!config) {
        std::fprintf(stderr, "dorvane: %s\n", config.error().message.c_str());
        return 2;
    }

    if (!Engine::Log::SetLevelByName(config->settings.GetString("logLevel"))) {
        std::fprintf(stderr, "dorvane: unknown log level '%s' (info, error or off)\n",
                     config->settings.GetString("logLevel").c_str());
        return 2;
    }
    Engine::Log::SetEnabled(config->settings.GetBool("debugLogging"));

    if (auto made = config->paths.EnsurePersistentDataFolder(); !made) {
        std::fprintf(stderr, "dorvane: cannot create the data folder: %s\n", made.error().message.c_str());
        return 1;
    }
    // The log file lies in the folder made just above. Failing to open it is only logged, and the
    // program goes on without it.
    if (auto logFile = Engine::Log::AddFileSink(config->paths.PersistentDataFolder() / "dorvane.log"); !logFile) {
        Engine::Log::Error("{}", logFile.error().message);
    }
    Engine::SettingsStore store = Engine::SettingsStore::Open(config->StoreFile());

    Engine::Log::Info("Dorvane {}", DORVANE_VERSION);
    Engine::Log::Info("data folder: {}", config->paths.PersistentDataFolder().string());
    Engine::Log::Info("gallery: {}", config->paths.GalleryRoot().string());
    Engine::Log::Info("external storage: {}", config->paths.ExternalStorageRoot().string());
    for (const auto& root : config->resources.Roots()) Engine::Log::Info("assets: {}", root.string());

    // The configuration is moved from here, so everything that reads it, such as StoreFile() and
    // the log lines, has to come earlier.
    App app(commandLine, std::move(*config), std::move(store));
    return app.Run();
}
