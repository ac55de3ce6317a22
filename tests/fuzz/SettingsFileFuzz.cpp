// Settings files are written by users: any text must give either settings or an error value.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/AppSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (Engine::Log::SetEnabled(false), true);
    (void)quiet;
    Engine::AppSettings settings;
    settings.Declare("dataDir", std::string(), "folder");
    settings.Declare("count", std::int64_t{3}, "a number");
    settings.Declare("ratio", 0.5, "a fraction");
    settings.Declare("flag", false, "a switch");
    auto loaded = settings.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (loaded) {
        (void)settings.GetString("dataDir");
        (void)settings.GetInt("count");
        (void)settings.DescribeText();
        for (const auto& key : settings.UndeclaredKeys()) (void)settings.UndeclaredValue(key);
    }
    return 0;
}
