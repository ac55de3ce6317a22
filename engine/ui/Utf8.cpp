/*
 * Turns UTF-8 bytes into code points and back. One routine decodes a single sequence and advances
 * the caller's offset; whole-string decoding and counting both loop over it, so they agree on how
 * many results malformed input gives. Encoding goes through one append routine, which replaces the
 * values UTF-8 cannot carry.
 */
#include "engine/ui/Utf8.h"

namespace Engine {

char32_t DecodeUtf8(std::string_view text, std::size_t& offset) {
    if (offset >= text.size()) return kReplacementCharacter;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(offset);
    if (lead < 0x80) {
        ++offset;
        return lead;
    }
    // Continuation count and the allowed range of the first continuation byte, which is what
    // rules out overlong forms, surrogates and values above U+10FFFF.
    int needed = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t value = 0;
    // C0 and C1 are left out because they could only encode values below 0x80 in two bytes. For C3
    // A9 the lead gives 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        value = lead & 0x0F;
        // E0 A0 80 is U+0800, the first value that needs three bytes; ED 9F BF is U+D7FF, the last
        // one before the surrogates.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        ++offset;
        return kReplacementCharacter;
    }
    ++offset;
    for (int i = 0; i < needed; ++i) {
        if (offset >= text.size()) return kReplacementCharacter;
        unsigned char next = byte(offset);
        // offset stays on the rejected byte: E2 41 gives U+FFFD, and the next call returns 'A'.
        if (next < low || next > high) return kReplacementCharacter;  // next may start a sequence
        value = (value << 6) | (next & 0x3F);
        ++offset;
        // Only the first continuation byte can have a narrowed range.
        low = 0x80;
        high = 0xBF;
    }
    return value;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string result;
    // Each call consumes at least one byte and yields one code point, so this is enough.
    result.reserve(text.size());
    std::size_t offset = 0;
    while (offset < text.size()) result.push_back(DecodeUtf8(text, offset));
    return result;
}

void AppendUtf8(std::string& out, char32_t c) {
    // Must come before the length is chosen: the replacement then takes the three-byte branch as
    // EF BF BD.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementCharacter;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    std::string result;
    result.reserve(codePoints.size());
    for (char32_t c : codePoints) AppendUtf8(result, c);
    return result;
}

std::size_t CountCodePoints(std::string_view text) {
    std::size_t count = 0;
    std::size_t offset = 0;
    while (offset < text.size()) {
        DecodeUtf8(text, offset);
        ++count;
    }
    return count;
}

}  // namespace Engine
