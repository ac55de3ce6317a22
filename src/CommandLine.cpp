/*
 * Turns the argument list into a CommandLine value and builds the help text. Parse walks the
 * arguments once, splitting off an inline value and letting each option take what it needs, and
 * stops at the first error. Options that stand for a setting come from one table shared by parsing
 * and help. They are stored as key and text, and AppConfig::Load applies them later, so the
 * setting's value is not checked here.
 */
#include "CommandLine.h"

#include <charconv>
#include <limits>

namespace {

// Flags that are shorthands for a setting.
struct SettingFlag {
    const char* flag;
    const char* key;
    const char* valueName;
    const char* help;
};

// Each row serves twice: Parse matches the flag and stores its value under the key, and Usage
// prints a help line from it. A new shorthand needs only a row whose key is declared in
// AppConfig::DeclareSettings.
constexpr SettingFlag kSettingFlags[] = {
    {"--data-dir", "dataDir", "DIR", "the app's own files (settings, autosave)"},
    {"--gallery-dir", "galleryDir", "DIR", "the picture gallery: imports and exports"},
    {"--external-storage", "externalStorage", "DIR", "where the game's folder is looked for"},
    {"--log-level", "logLevel", "LEVEL", "info, error or off"},
};

// A whole number in [low, high] or nothing.
std::optional<int> WholeNumber(const std::string& text, int low, int high) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12px" fails, as do an empty text and a number too large
    // for int. from_chars also accepts no leading space or plus sign.
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

std::optional<CommandLine::Size> ParseSize(const std::string& text) {
    // "1280x720" splits into 1280 and 720. In "800x600x2" the second part is "600x2", which
    // WholeNumber refuses, and an empty side is refused the same way.
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto width = WholeNumber(text.substr(0, x), 1, 16384);
    auto height = WholeNumber(text.substr(x + 1), 1, 16384);
    if (!width || !height) return std::nullopt;
    return CommandLine::Size{*width, *height};
}

}  // namespace

Engine::Result<CommandLine> CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine result;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Only the first '=' splits: --set=vsync=false becomes the flag --set with the value
        // vsync=false. Arguments without the double dash are left whole.
        if (auto eq = flag.find('='); flag.starts_with("--") && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag.resize(eq);
        }
        // Without an inline value this moves i on to the next argument, which the loop then skips.
        // Call it at most once per option, or it swallows a second argument.
        auto takeValue = [&]() -> Engine::Result<std::string> {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) return Engine::MakeError("option " + flag + " needs a value");
            return args[++i];
        };

        if (flag == "--help" || flag == "-h") {
            // Parsing goes on after this, so a bad option later in the list still gives an error
            // instead of the help.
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
            // An empty key is refused but an empty value is not: "galleryDir=" sets that key to an
            // empty text.
            if (eq == std::string::npos || eq == 0)
                return Engine::MakeError("--set needs KEY=VALUE, got '" + *value + "'");
            result.settingOverrides.emplace_back(value->substr(0, eq), value->substr(eq + 1));
        } else if (flag == "--frames") {
            auto value = takeValue();
            if (!value) return value.error();
            // Zero is accepted here because it means no frame limit, while --screenshot-after
            // starts at 1.
            auto frames = WholeNumber(*value, 0, std::numeric_limits<int>::max());
            if (!frames) return Engine::MakeError("--frames needs a whole number of frames, got '" + *value + "'");
            result.frames = *frames;
        } else if (flag == "--start-scene") {
            auto value = takeValue();
            if (!value) return value.error();
            // The bounds match the scene numbers registered in App::Loop; another scene needs the
            // upper bound and the message changed too.
            auto scene = WholeNumber(*value, 0, 1);
            if (!scene) return Engine::MakeError("--start-scene needs 0 (loading) or 1 (editor), got '" + *value + "'");
            result.startScene = *scene;
        } else if (flag == "--headless") {
            result.headless = true;
        } else if (flag == "--script") {
            auto value = takeValue();
            if (!value) return value.error();
            result.scriptFile = *value;
        } else if (flag == "--size") {
            auto value = takeValue();
            if (!value) return value.error();
            auto size = ParseSize(*value);
            if (!size) return Engine::MakeError("--size needs WIDTHxHEIGHT (1 to 16384 each), got '" + *value + "'");
            result.size = *size;
        } else if (flag == "--screenshot-after") {
            auto count = takeValue();
            if (!count) return count.error();
            auto frames = WholeNumber(*count, 1, std::numeric_limits<int>::max());
            if (!frames)
                return Engine::MakeError("--screenshot-after needs a number of frames >= 1, got '" + *count + "'");
            // FILE is a separate argument even after an inline count, as in --screenshot-after=5
            // out.png. At this point i is on the last argument used for the count, so the next one
            // is the file.
            if (i + 1 >= args.size()) return Engine::MakeError("--screenshot-after needs FRAMES and FILE");
            result.screenshotAfter = Screenshot{*frames, args[++i]};
        } else {
            bool matched = false;
            for (const SettingFlag& setting : kSettingFlags) {
                if (flag != setting.flag) continue;
                auto value = takeValue();
                if (!value) return value.error();
                // Shares the list with --set, so the order between the two forms is kept: in
                // --log-level error --set logLevel=info, the info entry is applied last.
                result.settingOverrides.emplace_back(setting.key, *value);
                matched = true;
                break;
            }
            // When no row matched, takeValue was not called and i has not moved, so args[i] is the
            // option as typed, with any inline value.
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
        "  --headless               no window: a null renderer and a fixed 1/60 s step per frame\n"
        "  --script FILE            run an automation script (see the README)\n"
        "  --size WxH               window size, or the screen size when headless (default 1280x720)\n"
        "  --frames N               step N frames, then exit\n"
        "  --start-scene N          0 the loading screen (default), 1 straight into the editor\n"
        "  --screenshot-after N FILE  write the N-th frame drawn to FILE (PNG), then exit\n";
    for (const SettingFlag& setting : kSettingFlags) {
        std::string left = std::string(setting.flag) + " " + setting.valueName;
        // Pads to 25 characters to line up with the fixed text above: "--data-dir DIR" has 14 and
        // gets 11 spaces. A longer entry still gets one space before its help.
        left.resize(std::max<size_t>(left.size() + 1, 25), ' ');
        text += "  " + left + setting.help + " (setting \"" + setting.key + "\")\n";
    }
    return text;
}
