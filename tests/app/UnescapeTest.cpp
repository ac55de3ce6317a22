/*
 * Checks the unescaping of regex-style text against two tables, one of inputs that must convert
 * and one of inputs that must fail. Results are compared as UTF-8 bytes, so a code above ASCII
 * becomes several bytes: \xe9 gives C3 A9. Each table runs through a single loop, and the case
 * name in the failure output tells which row broke.
 */
#include "promo/config/RegexUnescape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Unescaped {
    const char* name;
    std::string text;
    std::string expected;
};

TEST(RegexUnescape, EveryEscapeClass) {
    // Octal escapes take at most three digits, so \1014 is octal 101, the letter A, followed by a
    // plain 4. A surrogate without its partner becomes the replacement character EF BF BD. The
    // expected text with a zero byte is given its length of 3, because it would otherwise end at
    // that byte.
    const Unescaped cases[] = {
        {"plain", "no escapes here", "no escapes here"},
        {"line feed", "a\\nb", "a\nb"},
        {"tab", "a\\tb", "a\tb"},
        {"carriage return", "\\r", "\r"},
        {"form feed", "\\f", "\f"},
        {"vertical tab", "\\v", "\v"},
        {"bell", "\\a", "\a"},
        {"backspace", "\\b", "\b"},
        {"escape", "\\e", "\x1B"},
        {"hex", "\\x41\\x7a", "Az"},
        {"hex above ASCII", "\\xe9", "\xC3\xA9"},
        {"utf-16 unit", "caf\\u00e9", "caf\xC3\xA9"},
        {"utf-16 pair", "\\uD83D\\uDE00", "\xF0\x9F\x98\x80"},
        {"lone surrogate", "\\uD800x",
         "\xEF\xBF\xBD"
         "x"},
        {"three octal digits", "\\101", "A"},
        {"one octal digit", "\\7", "\a"},
        {"octal stops after three", "\\1014", "A4"},
        {"octal stops at 8", "\\18",
         "\x01"
         "8"},
        {"octal zero", std::string("a\\0b"), std::string("a\0b", 3)},
        {"control letter", "\\cA\\cz", "\x01\x1A"},
        {"quote", "{\\\"a\\\":1}", "{\"a\":1}"},
        {"backslash", "\\\\", "\\"},
        {"slash", "\\/", "/"},
        {"dot", "\\.", "."},
        {"space", "\\ ", " "},
        {"non-letter beyond ASCII", "\\\xE2\x80\x94", "\xE2\x80\x94"},
        {"malformed byte", "\\\xFF", "\xFF"},
    };
    for (const auto& c : cases) {
        auto result = KorvelSdk::RegexUnescape(c.text);
        // The value may be read only after this check has passed; a failure ends the test here.
        ASSERT_TRUE(result.ok()) << c.name << ": " << result.error().message;
        EXPECT_EQ(*result, c.expected) << c.name;
    }
}

TEST(RegexUnescape, FailingForms) {
    // The expected text stays empty because only the failure itself is checked.
    const Unescaped cases[] = {
        {"unknown letter", "\\q", ""},
        {"underscore", "a\\_b", ""},
        {"digit 8", "\\8", ""},
        {"digit 9", "\\9", ""},
        {"letter beyond ASCII", "\\\xC3\xA9", ""},
        {"trailing backslash", "abc\\", ""},
        {"short hex", "\\x4", ""},
        {"hex with a non-digit", "\\x4g", ""},
        {"short utf-16 unit", "\\u12", ""},
        {"control without a letter", "\\c1", ""},
        {"control at the end", "\\c", ""},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(KorvelSdk::RegexUnescape(c.text).ok()) << c.name;
    }
}

}  // namespace
