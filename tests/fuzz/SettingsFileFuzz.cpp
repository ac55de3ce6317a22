// Settings files are written by users: any text must give either settings or an error value.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/AppSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression runs when the static is first initialised, so logging is turned off
    // once and not for each input.
    static bool quiet = (Engine::Log::SetEnabled(false), true);
    (void)quiet;
    Engine::AppSettings settings;
    // The declarations cover text, whole number, fraction, switch and choice. Each default lies
    // within its own rule, so a default read back passes the checks below.
    settings.Declare("dataDir", std::string(), "folder");
    settings.Declare("count", std::int64_t{3}, "a number", Engine::SettingRule::Whole(0, 100));
    settings.Declare("ratio", 0.5, "a fraction", Engine::SettingRule::Number(0.0, 1.0));
    settings.Declare("flag", false, "a switch");
    settings.Declare("mode", std::string("auto"), "a choice", Engine::SettingRule::OneOf({"auto", "on", "off"}));
    auto loaded = settings.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    // An error has to begin with the source name passed to LoadText.
    if (!loaded && !loaded.error().message.starts_with("fuzz")) std::abort();
    if (loaded) {
        // What was taken is within each rule.
        const std::string path = settings.GetString("dataDir");
        const std::string mode = settings.GetString("mode");
        const std::int64_t count = settings.GetInt("count");
        const double ratio = settings.GetDouble("ratio");
        // The ratio test is negated so that NaN aborts too. For the count, 100 passes and 101
        // aborts.
        if (path.find('\0') != std::string::npos || count < 0 || count > 100 || !(ratio >= 0.0 && ratio <= 1.0) ||
            (mode != "auto" && mode != "on" && mode != "off")) {
            std::abort();
        }
        (void)settings.DescribeText();
        // The results are dropped: these calls only have to survive whatever keys and values the
        // input held.
        for (const auto& key : settings.UndeclaredKeys()) (void)settings.UndeclaredValue(key);
    }
    return 0;
}
