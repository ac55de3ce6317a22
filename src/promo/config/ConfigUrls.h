#pragma once
// Addresses built from the configuration: references resolved against the configuration's own
// address, and store links filled from a pattern.

#include <string>
#include <string_view>

namespace KorvelSdk {

// The reference resolved against base as RFC 3986 section 5.2 does: an absolute address stays as
// it is, "videos/a.mp4" replaces the last path segment of base, "/x" keeps base's scheme and
// authority, "../" segments are removed. So the bundled file works from file:// and from a server.
std::string ResolveReference(std::string_view base, std::string_view reference);

// Whether the address has a scheme ("https:", "file:"), i.e. is not relative.
bool HasScheme(std::string_view address);
bool IsFileAddress(std::string_view address);

// The pattern with each "{0}" replaced by value, percent-encoding what is not an unreserved
// character of a URL so that a value from outside cannot change the link's shape.
std::string FillUrlPattern(std::string_view pattern, std::string_view value);

}  // namespace KorvelSdk
