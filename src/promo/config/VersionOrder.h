#pragma once
// Orders version strings as text with the root locale's culture-aware collation (ICU), not number
// by number: "1.10" sorts before "1.9".

#include <string_view>

namespace KorvelSdk {

// -1, 0 or 1 as `a` sorts before, with or after `b` (both UTF-8). Should the collator be
// unavailable, the bytes are compared instead (logged).
int CompareVersionText(std::string_view a, std::string_view b);

}  // namespace KorvelSdk
