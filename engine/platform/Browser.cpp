/*
 * Checks an address by its text alone, hands it to the installed opener if there is one, and
 * records it once nothing has failed. A refusal or an opener's error is logged and returned before
 * the history is touched.
 */
#include "engine/platform/Browser.h"

#include <cstdio>
#include <string_view>

#include "engine/core/Log.h"

namespace Engine {
namespace {

bool IsControlOrSpace(unsigned char c) { return c <= 0x20 || c == 0x7F; }

// Lowers only the text, so the prefix has to be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Control characters shown as \xNN, so an address cannot forge log lines.
std::string Printable(const std::string& url) {
    std::string out;
    out.reserve(url.size());
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7F) {
            // Room for a backslash, an x, two hex digits and the closing null: a newline becomes
            // \x0a.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out;
}

}  // namespace

Browser::Browser(Runtime&) {}

bool Browser::IsWebAddress(const std::string& url) {
    for (unsigned char c : url) {
        if (IsControlOrSpace(c)) return false;
    }
    std::string_view rest = url;
    if (StartsWithNoCase(rest, "http://")) {
        rest.remove_prefix(7);
    } else if (StartsWithNoCase(rest, "https://")) {
        rest.remove_prefix(8);
    } else {
        return false;
    }
    // When me@host:80/a is left after the scheme, this gives me@host:80, then host:80 once the
    // user part is dropped, and host once the port is cut off.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    // The host without its port; a bracketed IPv6 literal keeps its colons.
    std::string_view host;
    if (authority.starts_with('[')) {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    // A rest of :80 or /a leaves the host empty and is refused.
    return !host.empty();
}

Result<void> Browser::OpenUrl(const std::string& url) {
    if (!IsWebAddress(url)) {
        Error refused = MakeError("not a web address: " + Printable(url));
        Log::Error(refused.message);
        return refused;
    }
    if (opener) {
        if (auto opened = opener(url); !opened) {
            Log::Error(opened.error().message);
            return opened;
        }
    }
    history.push_back(url);
    Log::Info("open url {}", url);
    return {};
}

}  // namespace Engine
