#pragma once
// The game's folder is looked for below every ancestor of a path, shallowest first: "/", then
// "/a/", "/a/b/", ... for the path "/a/b/...". The first prefix for which prefix + relative
// passes the test wins.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Main::View {

std::optional<std::string> SearchBelowAncestors(const std::string& dataPath, const std::string& relative,
                                                const std::function<bool(const std::filesystem::path&)>& found);

bool IsExistingFile(const std::filesystem::path& path);
bool IsExistingFolder(const std::filesystem::path& path);

}  // namespace Main::View
