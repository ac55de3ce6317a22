/*
 * Turns a server's answer into configuration text, undoing regular-expression escapes only when
 * the answer is not already a JSON object. RegexUnescape makes one pass over the bytes: it copies
 * the stretch up to the next backslash, decodes the escape after it and goes on behind it, so
 * decoded output is never unescaped again. The first bad escape ends the pass with an error that
 * gives the backslash's byte offset. ConfigTextFromServer and ConfigTextToStore share the first
 * check and differ in whether the unescaped text is checked as well.
 */
#include "promo/config/RegexUnescape.h"

#include <cstdint>
#include <string>

#include <unicode/uchar.h>
#include <nlohmann/json.hpp>

#include "engine/platform/JsonNesting.h"
#include "engine/ui/Utf8.h"

namespace KorvelSdk {

namespace {

// The -1 for a non-digit is what lets ReadHex reject a short or broken escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of exactly `digits` hex digits at `at`, or -1.
int32_t ReadHex(std::string_view text, size_t at, size_t digits) {
    // Needs `at` to be at most text.size(), or the unsigned subtraction wraps; callers pass a
    // position just behind a character they have already seen.
    if (text.size() - at < digits) return -1;
    int32_t value = 0;
    for (size_t n = 0; n < digits; ++n) {
        int digit = HexValue(text[at + n]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// One UTF-8 character at `at`: its code point and length. A malformed byte counts as one
// character that is no letter (U+FFFD), so it is copied as it stands.
std::pair<char32_t, size_t> DecodeUtf8(std::string_view text, size_t at) {
    auto byte = [&](size_t n) { return uint8_t(text[at + n]); };
    uint8_t lead = byte(0);
    // The count of leading 1 bits in the first byte gives the length; 0 marks a stray continuation
    // byte or an invalid lead.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 1) return {lead, 1};
    if (length == 0 || text.size() - at < length) return {0xFFFD, 1};
    // Drops the length bits of the lead byte: for C3 A9 the mask is 0x1F, leaving 3, and the next
    // byte's six bits make it 0xE9.
    char32_t c = lead & (0x7F >> length);
    for (size_t n = 1; n < length; ++n) {
        if ((byte(n) & 0xC0) != 0x80) return {0xFFFD, 1};
        c = (c << 6) | (byte(n) & 0x3F);
    }
    return {c, length};
}

// Letters, digits and the underscore in the Unicode sense: these may not follow a bare backslash.
bool IsWordCharacter(char32_t c) {
    // The two joiners (zero-width non-joiner and joiner) are listed by hand because their Unicode
    // category, format character, is not in the switch below.
    if (c == '_' || c == 0x200C || c == 0x200D) return true;
    switch (u_charType(UChar32(c))) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_NON_SPACING_MARK:
        case U_DECIMAL_DIGIT_NUMBER:
        case U_CONNECTOR_PUNCTUATION:
            return true;
        default:
            return false;
    }
}

// The control character of a one-letter escape, or 0.
char SimpleEscape(char c) {
    switch (c) {
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case 'r':
            return '\r';
        case 'f':
            return '\f';
        case 'v':
            return '\v';
        case 'a':
            return '\a';
        case 'b':
            return '\b';
        case 'e':
            return '\x1B';
        default:
            return 0;
    }
}

// Both tests are false for ReadHex's -1, so a failed read never counts as half of a pair.
bool IsHighSurrogate(int32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(int32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

Engine::Error Failure(size_t at, std::string_view what) {
    return Engine::MakeError("cannot unescape at byte " + std::to_string(at) + ": " + std::string(what));
}

}  // namespace

Engine::Result<std::string> RegexUnescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        // Searching for the byte alone is enough: in UTF-8 a backslash never occurs inside a
        // longer character.
        size_t backslash = text.find('\\', at);
        if (backslash == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, backslash - at));
        at = backslash + 1;
        if (at == text.size()) return Failure(backslash, "backslash at the end");
        char c = text[at];
        // Zero can mean "no match" because none of these letters stands for the NUL character.
        if (char control = SimpleEscape(c)) {
            out += control;
            ++at;
            continue;
        }
        switch (c) {
            case 'x': {
                int32_t value = ReadHex(text, at + 1, 2);
                if (value < 0) return Failure(backslash, "\\x needs two hex digits");
                // The value is a code point, not a raw byte: \xE9 adds the two bytes C3 A9.
                Engine::AppendUtf8(out, char32_t(value));
                at += 3;
                continue;
            }
            case 'u': {
                int32_t unit = ReadHex(text, at + 1, 4);
                if (unit < 0) return Failure(backslash, "\\u needs four hex digits");
                at += 5;
                // The read above proved that `at` is at most text.size(), so substr cannot throw
                // here, even at the end of the text.
                if (IsHighSurrogate(unit) && text.substr(at, 2) == "\\u") {
                    int32_t low = ReadHex(text, at + 2, 4);
                    if (IsLowSurrogate(low)) {
                        Engine::AppendUtf8(out, char32_t(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                        at += 6;
                        continue;
                    }
                }
                Engine::AppendUtf8(out, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? char32_t(0xFFFD) : char32_t(unit));
                continue;
            }
            case 'c': {
                if (at + 1 >= text.size()) return Failure(backslash, "\\c needs a letter");
                char letter = text[at + 1];
                bool ascii = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
                if (!ascii) return Failure(backslash, "\\c needs a letter");
                // The low five bits are the same for both cases: \cA and \ca both give 1.
                out += char(letter & 0x1F);
                at += 2;
                continue;
            }
            default:
                break;
        }
        // Takes at most three digits: \101 is 65, the letter A, and in \1012 the 2 stays ordinary
        // text. \8 and \9 fall through to the word-character error.
        if (c >= '0' && c <= '7') {
            char32_t value = 0;
            size_t digits = 0;
            while (digits < 3 && at < text.size() && text[at] >= '0' && text[at] <= '7') {
                value = value * 8 + char32_t(text[at] - '0');
                ++at;
                ++digits;
            }
            Engine::AppendUtf8(out, value);
            continue;
        }
        // Decodes the whole character, so that an escaped multi-byte one is judged and copied in
        // one piece instead of being cut after its first byte.
        auto [codePoint, length] = DecodeUtf8(text, at);
        if (IsWordCharacter(codePoint)) {
            return Failure(backslash, "unknown escape \\" + std::string(text.substr(at, length)));
        }
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

bool IsConfigObject(std::string_view text) {
    // The same checks as ParseConfigText's, so that a kept text is one the next start can read.
    if (Engine::FindTooDeepJson(text)) return false;
    // With exceptions switched off, malformed text gives a discarded value instead of a throw. A
    // text such as [1] parses but fails the object test.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    return !parsed.is_discarded() && parsed.is_object();
}

Engine::Result<std::string> ConfigTextFromServer(std::string_view answer) {
    // Must come before the unescape, which would turn a \n inside a JSON string into a raw line
    // break and make the JSON invalid.
    if (IsConfigObject(answer)) return std::string(answer);
    return RegexUnescape(answer);
}

Engine::Result<std::string> ConfigTextToStore(std::string_view answer) {
    if (IsConfigObject(answer)) return std::string(answer);
    auto unescaped = RegexUnescape(answer);
    // A failed unescape skips this test and returns its own error, which names the byte offset.
    if (unescaped && !IsConfigObject(*unescaped)) return Engine::MakeError("not a valid configuration");
    return unescaped;
}

}  // namespace KorvelSdk
