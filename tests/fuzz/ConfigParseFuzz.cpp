// The configuration text comes from a server: any bytes must give a record or an error value, and
// a record written back as text must read back as the same record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "promo/config/ConfigJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (Engine::Log::SetEnabled(false), true);
    (void)quiet;
    auto parsed = KorvelSdk::ParseConfigText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    std::string text = KorvelSdk::ConfigToText(*parsed);
    auto again = KorvelSdk::ParseConfigText(text);
    if (!again || KorvelSdk::ConfigToText(*again) != text) std::abort();
    return 0;
}
