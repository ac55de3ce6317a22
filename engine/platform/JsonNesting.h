#pragma once
// A look at JSON text before it is parsed: how deep its arrays and objects nest. nlohmann's
// printing, copying and comparing recurse once per level, so text from outside the app (settings
// files, the served configuration) is refused past a small depth before a document is built.

#include <cstddef>
#include <optional>
#include <string_view>

namespace Engine {

// Deeper than any real settings file or configuration needs, far from what the stack can take.
inline constexpr int kMaxJsonDepth = 64;

// The byte offset of the first '[' or '{' that opens level maxDepth + 1 (the outermost value is
// level 1), or none. Strings are skipped, and so are // and /* */ comments when `comments` is set,
// as the parser reads them; text that is not JSON is left to the parser to report.
std::optional<std::size_t> FindTooDeepJson(std::string_view text, int maxDepth = kMaxJsonDepth,
                                           bool comments = false);

struct TextPosition {
    std::size_t line = 1;    // 1-based
    std::size_t column = 1;  // 1-based, in bytes
};
// Where a byte offset lies in text; an offset past the end is taken as the end.
TextPosition PositionInText(std::string_view text, std::size_t offset);

}  // namespace Engine
