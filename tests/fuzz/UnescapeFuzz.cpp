// The fetched configuration text is unescaped before it is stored: any bytes must give a text or
// an error value. Every escape is at least as long as what it stands for, and escaping each
// non-word ASCII character with a backslash is undone exactly.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "promo/config/RegexUnescape.h"

namespace {

bool IsAsciiWord(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto result = KorvelSdk::RegexUnescape(input);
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
