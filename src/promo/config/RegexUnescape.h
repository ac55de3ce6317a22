#pragma once
// Undoes the escapes of regular-expression text, the way the configuration server's texts are
// escaped:
//   \n \t \r \f \v \a \b \e   line feed, tab, carriage return, form feed, vertical tab, bell,
//                             backspace, escape
//   \xHH  \uHHHH              the character of that code (UTF-16 pairs of \u join into one
//                             character; a lone surrogate becomes U+FFFD), written as UTF-8
//   \O \OO \OOO               the character of that octal code
//   \cX                       the control character of the ASCII letter X
//   \ + anything else that is not a letter, digit or underscore: that character alone
// A backslash before any other letter, digit or underscore (Unicode ones included), before a
// short \x or \u, before \c without a letter, or at the very end is an error.

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace KorvelSdk {

Engine::Result<std::string> RegexUnescape(std::string_view text);

}  // namespace KorvelSdk
