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

// Some configuration servers send the whole text escaped ({\"a\":1}), which RegexUnescape undoes.
// A text that is already JSON carries JSON's own escapes in its strings (\" \\ \n \uXXXX ...),
// which unescaping would turn into bare quotes, control characters or other values.

// Whether the text is one ParseConfigText takes: JSON whose top level is an object. Unlike
// ParseConfigText it reads no field and logs nothing.
bool IsConfigObject(std::string_view text);

// The configuration text of a server's answer: the answer as sent when it is already a
// configuration object, otherwise the answer unescaped, which need not be one. An error when the
// unescape fails.
Engine::Result<std::string> ConfigTextFromServer(std::string_view answer);
// The same, but an error ("not a valid configuration") unless the text is a configuration object:
// what may replace the stored configuration.
Engine::Result<std::string> ConfigTextToStore(std::string_view answer);

}  // namespace KorvelSdk
