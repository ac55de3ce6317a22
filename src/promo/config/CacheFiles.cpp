/*
 * Builds a cache file's path in two stages: the name is first checked by its characters, then the
 * path is resolved and must still lie directly in the folder.
 */
#include "promo/config/CacheFiles.h"

namespace KorvelSdk {

namespace {

// Unsigned, because a UTF-8 byte such as 0xC3 in a signed char would be negative and count as
// below 0x20.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

Engine::Result<std::filesystem::path> CacheFilePath(const std::filesystem::path& folder, const std::string& name) {
    if (folder.empty()) return Engine::MakeError("there is no data folder");
    if (name.empty() || name == "." || name == "..") return Engine::MakeError("not a file name");
    for (char c : name) {
        if (c == '/' || c == '\\' || IsControl(static_cast<unsigned char>(c))) {
            return Engine::MakeError("a separator or control character in the name");
        }
    }
    std::error_code error;
    std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
    if (error) return Engine::MakeError("the data folder cannot be resolved: " + error.message());
    // weakly_canonical accepts a file that does not exist yet and follows links, so a link
    // pointing elsewhere fails the parent test below.
    std::filesystem::path target = std::filesystem::weakly_canonical(folder / name, error);
    if (error) return Engine::MakeError("the path cannot be resolved: " + error.message());
    if (target.parent_path() != base) return Engine::MakeError("the path leaves the data folder");
    return folder / name;
}

}  // namespace KorvelSdk
