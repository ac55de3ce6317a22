#pragma once
// UTF-8 for text coming from users, files and the window system: decoding never reads past the
// end and never fails; every malformed sequence becomes one U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point starting at offset, moving offset past it. A bad lead byte, a truncated
// sequence, an overlong form, a surrogate or a value above U+10FFFF yields U+FFFD and skips the
// longest prefix that could have started a valid sequence (at least one byte), so decoding picks
// up again at the next byte that may begin one. offset at or past the end returns U+FFFD and
// leaves it there.
char32_t DecodeUtf8(std::string_view text, std::size_t& offset);
std::u32string DecodeUtf8(std::string_view text);

// Surrogates and values above U+10FFFF are written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(std::u32string_view codePoints);
inline std::string EncodeUtf8(char32_t codePoint) { return EncodeUtf8(std::u32string_view(&codePoint, 1)); }

std::size_t CountCodePoints(std::string_view text);

}  // namespace Engine
