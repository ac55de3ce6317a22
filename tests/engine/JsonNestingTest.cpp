/*
 * Checks a scan that returns the byte offset of the first bracket opened past a depth limit, or
 * nullopt, and a helper that turns an offset into a line and column. Both work on plain text, so
 * the inputs need not be valid JSON.
 */
#include "engine/platform/JsonNesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::FindTooDeepJson;
using Engine::PositionInText;

TEST(JsonNesting, FindsTheFirstBracketPastTheDepth) {
    EXPECT_EQ(FindTooDeepJson("[[1]]", 2), std::nullopt);
    EXPECT_EQ(FindTooDeepJson("[[[1]]]", 2), 2u);
    // Braces and brackets share one count: offsets 0 and 6 use up both levels, so the bracket at
    // 12 is too deep.
    EXPECT_EQ(FindTooDeepJson(R"({"a": {"b": [1]}})", 2), 12u);
    // Siblings do not add up.
    EXPECT_EQ(FindTooDeepJson("[[1], [2], {\"c\": 3}]", 2), std::nullopt);
    EXPECT_EQ(FindTooDeepJson("", 1), std::nullopt);
    EXPECT_EQ(FindTooDeepJson("1", 0), std::nullopt);
    EXPECT_EQ(FindTooDeepJson("[]", 0), 0u);
}

TEST(JsonNesting, StringsAndCommentsDoNotCount) {
    EXPECT_EQ(FindTooDeepJson(R"(["[[[", "\"[[[", "\\", "{{"])", 1), std::nullopt);
    // The backslash at 3 is itself escaped, so the quote at 4 closes the string and the bracket at
    // 5 counts.
    EXPECT_EQ(FindTooDeepJson(R"(["\\"[])", 1), 5u);
    const std::string commented = "[ // [[[\n /* [[[ */ 1]";
    EXPECT_EQ(FindTooDeepJson(commented, 1, true), std::nullopt);
    // Without comment support the slashes are ordinary characters, so the first bracket after them
    // counts.
    EXPECT_EQ(FindTooDeepJson(commented, 1, false), 5u);
    // Unfinished strings and comments end the look; the parser reports them.
    EXPECT_EQ(FindTooDeepJson("[\"[[[", 1), std::nullopt);
    EXPECT_EQ(FindTooDeepJson("[ /* [[[", 1, true), std::nullopt);
    EXPECT_EQ(FindTooDeepJson("[ // [[[", 1, true), std::nullopt);
}

TEST(JsonNesting, HugeDepthsAreFoundWithoutRecursion) {
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    // The bracket at offset n opens depth n + 1, so the first one past the limit sits at the limit
    // itself.
    EXPECT_EQ(FindTooDeepJson(deep), std::size_t(Engine::kMaxJsonDepth));
}

TEST(JsonNesting, PositionsAreLineAndColumn) {
    const std::string text = "ab\ncd\n\nef";
    EXPECT_EQ(PositionInText(text, 0).line, 1u);
    EXPECT_EQ(PositionInText(text, 0).column, 1u);
    EXPECT_EQ(PositionInText(text, 2).column, 3u);  // the newline itself
    EXPECT_EQ(PositionInText(text, 4).line, 2u);
    EXPECT_EQ(PositionInText(text, 4).column, 2u);
    EXPECT_EQ(PositionInText(text, 6).line, 3u);
    EXPECT_EQ(PositionInText(text, 8).line, 4u);
    EXPECT_EQ(PositionInText(text, 8).column, 2u);
    // An offset past the end is held at the size, 9, one column after the last letter.
    EXPECT_EQ(PositionInText(text, 100).column, 3u);  // the end
}

}  // namespace
