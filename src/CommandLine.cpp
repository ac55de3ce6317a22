#include "CommandLine.h"

#include <charconv>

namespace {

// Flags that are shorthands for a setting.
struct SettingFlag {
    const char* flag;
    const char* key;
    const char* valueName;
    const char* help;
};

constexpr SettingFlag kSettingFlags[] = {
    {"--data-dir", "dataDir", "DIR", "the app's own files (settings, autosave)"},
    {"--gallery-dir", "galleryDir", "DIR", "the picture gallery: imports and exports"},
    {"--external-storage", "externalStorage", "DIR", "where the game's folder is looked for"},
    {"--log-level", "logLevel", "LEVEL", "info, error or off"},
};

}  // namespace

Engine::Result<CommandLine> CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine result;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        if (auto eq = flag.find('='); flag.starts_with("--") && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag.resize(eq);
        }
        auto takeValue = [&]() -> Engine::Result<std::string> {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) return Engine::MakeError("option " + flag + " needs a value");
            return args[++i];
        };

        if (flag == "--help" || flag == "-h") {
            result.help = true;
        } else if (flag == "--version") {
            result.version = true;
        } else if (flag == "--settings") {
            auto value = takeValue();
            if (!value) return value.error();
            result.settingsFile = *value;
        } else if (flag == "--set") {
            auto value = takeValue();
            if (!value) return value.error();
            auto eq = value->find('=');
            if (eq == std::string::npos || eq == 0)
                return Engine::MakeError("--set needs KEY=VALUE, got '" + *value + "'");
            result.settingOverrides.emplace_back(value->substr(0, eq), value->substr(eq + 1));
        } else if (flag == "--frames") {
            auto value = takeValue();
            if (!value) return value.error();
            int frames = 0;
            auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), frames);
            if (ec != std::errc() || end != value->data() + value->size() || frames < 0) {
                return Engine::MakeError("--frames needs a whole number of frames, got '" + *value + "'");
            }
            result.frames = frames;
        } else {
            bool matched = false;
            for (const SettingFlag& setting : kSettingFlags) {
                if (flag != setting.flag) continue;
                auto value = takeValue();
                if (!value) return value.error();
                result.settingOverrides.emplace_back(setting.key, *value);
                matched = true;
                break;
            }
            if (!matched) return Engine::MakeError("unknown option: " + args[i] + " (see --help)");
        }
    }
    return result;
}

std::string CommandLine::Usage() {
    std::string text =
        "Usage: dorvane [options]\n"
        "\n"
        "Options:\n"
        "  --help                   show this text and the settings\n"
        "  --version                show the version\n"
        "  --settings FILE          read settings from FILE (JSON) instead of the default file\n"
        "  --set KEY=VALUE          override one setting\n"
        "  --frames N               step N frames, then exit\n";
    for (const SettingFlag& setting : kSettingFlags) {
        std::string left = std::string(setting.flag) + " " + setting.valueName;
        left.resize(std::max<size_t>(left.size() + 1, 25), ' ');
        text += "  " + left + setting.help + " (setting \"" + setting.key + "\")\n";
    }
    return text;
}
