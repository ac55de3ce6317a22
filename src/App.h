#pragma once
// One run of the app after the command line and the settings are read: the backend (window or
// headless), audio, the scenes, an optional automation script, and the frame loop.

#include <memory>

#include "AppConfig.h"
#include "CommandLine.h"
#include "engine/services/SettingsStore.h"

namespace Engine {
class Backend;
}

class App {
public:
    App(CommandLine commandLine, AppConfig config, Engine::SettingsStore store);
    ~App();

    // The process exit code: 0 done, 1 a failure while running (window, script error, screenshot),
    // 2 bad input before anything ran (the script file).
    int Run();

private:
    int Loop(Engine::Backend& backend);

    CommandLine commandLine;
    AppConfig config;
    Engine::SettingsStore store;
};
