#pragma once
// The address of a player's skin at the skin-by-player-name service: the service's base address,
// the name and the suffix. The name is percent-encoded (only letters, digits and - . _ ~ stay as
// they are), so a typed name cannot reach another host, path or query: "../x" and "a?b" stay one
// path piece of the service.

#include <string>
#include <string_view>

namespace Main {

std::string PercentEncodeName(std::string_view name);
std::string SkinAddress(std::string_view base, std::string_view name, std::string_view suffix = ".png");

}  // namespace Main
