#pragma once
// The game's folder is looked for below every ancestor of a path, shallowest first: "/", then
// "/a/", "/a/b/", ... for the path "/a/b/...". The first prefix for which prefix + relative
// passes the test wins.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/ExportOutcome.h"
#include "engine/core/HandlerList.h"

namespace Engine {
class Runtime;
}

namespace Main::View {

std::optional<std::string> SearchBelowAncestors(const std::string& dataPath, const std::string& relative,
                                                const std::function<bool(const std::filesystem::path&)>& found);

bool IsExistingFile(const std::filesystem::path& path);
bool IsExistingFolder(const std::filesystem::path& path);

// The start of both game-folder exports (the cape's and the skin's): the external-storage root +
// "/" + `folderPath` is logged and handed to `callBack`, or the failure reported when no root is
// set; the rating offer follows in either case.
void ExportIntoGameFolder(Engine::Runtime& runtime, const std::string& folderPath,
                          Engine::HandlerList<ExportOutcome>& report,
                          const std::function<void(const std::string&)>& callBack);

}  // namespace Main::View
