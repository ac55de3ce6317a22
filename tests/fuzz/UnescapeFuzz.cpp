// The fetched configuration text is unescaped before it is stored: any bytes must give a text or
// an error value. Every escape is at least as long as what it stands for, and escaping each
// non-word ASCII character with a backslash is undone exactly. A text that is already a
// configuration is kept as sent, and what counts as one is what ParseConfigText reads.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "promo/config/ConfigJson.h"
#include "promo/config/RegexUnescape.h"

namespace {

bool IsAsciiWord(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (Engine::Log::SetEnabled(false), true);
    (void)quiet;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    bool isConfig = KorvelSdk::IsConfigObject(input);
    if (isConfig != KorvelSdk::ParseConfigText(input).ok()) std::abort();
    auto result = KorvelSdk::RegexUnescape(input);
    auto kept = KorvelSdk::ConfigTextFromServer(input);
    if (isConfig && (!kept || *kept != input)) std::abort();
    if (!isConfig && (kept.ok() != result.ok() || (kept && *kept != *result))) std::abort();
    if (result && result->size() > input.size()) std::abort();
    if (input.find('\\') == std::string_view::npos && (!result || *result != input)) std::abort();

    std::string escaped;
    for (char c : input) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && !IsAsciiWord(byte)) escaped += '\\';
        escaped += c;
    }
    auto undone = KorvelSdk::RegexUnescape(escaped);
    if (!undone || *undone != input) std::abort();
    return 0;
}
