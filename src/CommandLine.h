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
    int frames = 0;  // frames to step before exiting

    // args excludes the program name. Accepts "--flag value" and "--flag=value".
    static Engine::Result<CommandLine> Parse(const std::vector<std::string>& args);
    static std::string Usage();
};
