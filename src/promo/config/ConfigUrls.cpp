/*
 * Resolves references against a base address and fills link patterns, working on the text alone.
 * ResolveReference splits both inputs into Parts, takes each component from one or the other,
 * cleans the path and joins the result with Compose. Parts holds views into the caller's strings,
 * which must outlive it; the results are strings of their own. FillUrlPattern stands apart and
 * encodes its value before inserting it.
 */
#include "promo/config/ConfigUrls.h"

#include <cctype>
#include <optional>

namespace KorvelSdk {

namespace {

// An optional tells an absent component from an empty one: "a?" has an empty query and "a" has
// none, and Compose writes the "?" only for the first.
struct Parts {
    std::optional<std::string_view> scheme;
    std::optional<std::string_view> authority;
    std::string_view path;
    std::optional<std::string_view> query;
    std::optional<std::string_view> fragment;
};

bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Length of the scheme before ':' at the start, or 0.
size_t SchemeLength(std::string_view text) {
    if (text.empty() || !IsAsciiAlpha(text[0])) return 0;
    for (size_t n = 1; n < text.size(); ++n) {
        char c = text[n];
        if (c == ':') return n;
        // A character outside the scheme set ends the search, so "videos/a:b" stops at its slash
        // and stays relative.
        if (!IsAsciiAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return 0;
    }
    return 0;
}

Parts Split(std::string_view text) {
    Parts parts;
    // The order matters: a fragment may contain '?', and a query may contain ':' or '/'. So
    // "a#b?c" has the fragment "b?c" and no query.
    if (size_t hash = text.find('#'); hash != std::string_view::npos) {
        parts.fragment = text.substr(hash + 1);
        text = text.substr(0, hash);
    }
    if (size_t question = text.find('?'); question != std::string_view::npos) {
        parts.query = text.substr(question + 1);
        text = text.substr(0, question);
    }
    if (size_t length = SchemeLength(text)) {
        parts.scheme = text.substr(0, length);
        text = text.substr(length + 1);
    }
    if (text.starts_with("//")) {
        // In "//host/x" the slash is found at 6, giving the authority "host" and the path "/x".
        // "///x" gives an authority that is present but empty, so Compose restores all three
        // slashes.
        size_t end = text.find('/', 2);
        parts.authority = text.substr(2, end == std::string_view::npos ? std::string_view::npos : end - 2);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end);
    }
    parts.path = text;
    return parts;
}

// RFC 3986 section 5.2.4.
std::string RemoveDotSegments(std::string_view input) {
    std::string output;
    // Each pass shortens input, so the loop ends. "/a/b/../c" moves "/a" and "/b" to the output,
    // then "/../c" takes "/b" away again and leaves "/c", giving "/a/c".
    while (!input.empty()) {
        if (input.starts_with("../")) {
            input.remove_prefix(3);
        } else if (input.starts_with("./")) {
            input.remove_prefix(2);
        } else if (input.starts_with("/./")) {
            input.remove_prefix(2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.starts_with("/../") || input == "/..") {
            input = input.size() == 3 ? std::string_view("/") : input.substr(3);
            size_t last = output.rfind('/');
            // With no segment left to drop the output is simply empty, so "/../x" gives "/x" and
            // does not climb above the root.
            output.erase(last == std::string::npos ? 0 : last);
        } else if (input == "." || input == "..") {
            input = {};
        } else {
            // A segment is taken with its leading slash. Searching from 0 would find that slash,
            // take nothing and loop forever.
            size_t next = input.find('/', input.front() == '/' ? 1 : 0);
            size_t length = next == std::string_view::npos ? input.size() : next;
            output.append(input.substr(0, length));
            input.remove_prefix(length);
        }
    }
    return output;
}

// RFC 3986 section 5.2.3.
std::string Merge(const Parts& base, std::string_view path) {
    std::string merged;
    if (base.authority && base.path.empty()) {
        merged = "/";
    } else if (size_t last = base.path.rfind('/'); last != std::string_view::npos) {
        // Keeps base up to its last slash: "/cfg/main.json" with "a.mp4" gives "/cfg/a.mp4".
        merged = base.path.substr(0, last + 1);
    }
    merged.append(path);
    return merged;
}

std::string Compose(std::optional<std::string_view> scheme, std::optional<std::string_view> authority,
                    std::string_view path, std::optional<std::string_view> query,
                    std::optional<std::string_view> fragment) {
    std::string out;
    if (scheme) out.append(*scheme).append(":");
    if (authority) out.append("//").append(*authority);
    out.append(path);
    if (query) out.append("?").append(*query);
    if (fragment) out.append("#").append(*fragment);
    return out;
}

}  // namespace

bool HasScheme(std::string_view address) { return SchemeLength(address) > 0; }

bool IsFileAddress(std::string_view address) {
    size_t length = SchemeLength(address);
    if (length != 4) return false;
    for (size_t n = 0; n < 4; ++n) {
        // The length test above keeps the index in range and rules out longer schemes. Case is
        // ignored, and the cast is needed because tolower is undefined for negative values.
        if (std::tolower(static_cast<unsigned char>(address[n])) != "file"[n]) return false;
    }
    return true;
}

std::string ResolveReference(std::string_view base, std::string_view reference) {
    Parts r = Split(reference);
    Parts b = Split(base);
    if (r.scheme) return Compose(r.scheme, r.authority, RemoveDotSegments(r.path), r.query, r.fragment);
    if (r.authority) return Compose(b.scheme, r.authority, RemoveDotSegments(r.path), r.query, r.fragment);
    // An empty path means the base document itself: "?v=2" on "/a?v=1" gives "/a?v=2", while "#x"
    // keeps v=1. The base's own fragment is dropped.
    if (r.path.empty()) return Compose(b.scheme, b.authority, b.path, r.query ? r.query : b.query, r.fragment);
    std::string path = r.path.front() == '/' ? RemoveDotSegments(r.path) : RemoveDotSegments(Merge(b, r.path));
    return Compose(b.scheme, b.authority, path, r.query, r.fragment);
}

std::string FillUrlPattern(std::string_view pattern, std::string_view value) {
    std::string encoded;
    for (char c : value) {
        unsigned char byte = static_cast<unsigned char>(c);
        bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += c;
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            encoded += '%';
            // High half first: a space, byte 0x20, becomes "%20". A multi-byte UTF-8 character
            // becomes one escape per byte.
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        }
    }
    std::string out;
    size_t at = 0;
    while (true) {
        size_t hole = pattern.find("{0}", at);
        if (hole == std::string_view::npos) break;
        out.append(pattern.substr(at, hole - at)).append(encoded);
        // Steps over the three characters of "{0}". Only the pattern is searched, not the inserted
        // value.
        at = hole + 3;
    }
    out.append(pattern.substr(at));
    return out;
}

}  // namespace KorvelSdk
