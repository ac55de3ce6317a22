#pragma once
// The command line of the dorvane binary.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

struct CommandLine {
    bool help = false;
    bool version = false;
    std::optional<std::string> settingsFile;
    // Each flag that stands for a setting, as (setting key, text), in the order given.
    std::vector<std::pair<std::string, std::string>> settingOverrides;
    int startScene = 0;                     // 0 the loading screen, 1 the editor
    bool headless = false;                  // no window; a fixed 1/60 s step per frame
    std::optional<std::string> scriptFile;  // automation script to run
    // Frames to step before exiting; 0 runs until the window closes (or, headless, steps none).
    int frames = 0;
    struct Size {
        int width = 1280;
        int height = 720;
    };
    Size size;  // window (or headless screen) size
    struct Screenshot {
        int frames = 0;
        std::string file;
    };
    std::optional<Screenshot> screenshotAfter;  // write the frame drawn after N frames, then exit

    // args excludes the program name. Accepts "--flag value" and "--flag=value".
    static Engine::Result<CommandLine> Parse(const std::vector<std::string>& args);
    static std::string Usage();
};
