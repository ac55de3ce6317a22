#pragma once
// Where the SDK's cached promotion files live: directly in the persistent-data folder, under the
// name made of the promoted app's name and the entry's name. The names come from the remote
// configuration, so a name that could reach outside that folder is refused.

#include <filesystem>
#include <string>

#include "engine/core/Result.h"

namespace KorvelSdk {

// folder/name, or an error when the name holds a separator or a control character, or resolves
// outside the folder.
Engine::Result<std::filesystem::path> CacheFilePath(const std::filesystem::path& folder, const std::string& name);

}  // namespace KorvelSdk
