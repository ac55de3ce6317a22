/*
 * Scans JSON text once, byte by byte, without recursion or building a document, so the nesting of
 * the input costs no stack here. PositionInText turns an offset, such as the one FindTooDeepJson
 * returns, into a line and column.
 */
#include "engine/platform/JsonNesting.h"

#include <algorithm>

namespace Engine {

std::optional<std::size_t> FindTooDeepJson(std::string_view text, int maxDepth, bool comments) {
    int depth = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        char c = text[at];
        if (c == '"') {
            // To the closing quote; an escape takes the byte after it along.
            for (++at; at < text.size() && text[at] != '"'; ++at) {
                if (text[at] == '\\') ++at;
            }
            if (at >= text.size()) return std::nullopt;
        } else if (comments && c == '/' && at + 1 < text.size() && text[at + 1] == '/') {
            at = text.find('\n', at);
            if (at == std::string_view::npos) return std::nullopt;
        } else if (comments && c == '/' && at + 1 < text.size() && text[at + 1] == '*') {
            at = text.find("*/", at + 2);
            if (at == std::string_view::npos) return std::nullopt;
            ++at;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[[" returns offset 2, the third bracket.
            if (++depth > maxDepth) return at;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closer is not counted below zero, as that would let later text nest deeper
            // than maxDepth.
            --depth;
        }
        ++at;
    }
    return std::nullopt;
}

TextPosition PositionInText(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::string_view before = text.substr(0, offset);
    std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    std::size_t lineStart = before.rfind('\n');
    lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    // For "a\nbc" and offset 3, line is 2 and lineStart is 2, so the column is 3 - 2 + 1 = 2.
    return {line, offset - lineStart + 1};
}

}  // namespace Engine
