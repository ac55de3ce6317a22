#pragma once
// Built-in resources (pictures, catalogs) looked up by name under one or more assets folders.
//
// A name is a relative path with '/' between parts, such as "cape/e0" or "catalog". In each root
// in turn, the first of these that is a regular file wins: the exact name, then the name with
// ".png", ".txt", ".json" and ".csv" appended. So an earlier root shadows a later one, and
// "catalog.txt" beats "catalog.json" in the same root.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/gfx/Texture.h"

namespace Engine {

class Resources {
public:
    static constexpr std::size_t kMaxTextBytes = 16u * 1024 * 1024;
    static constexpr std::size_t kMaxBytes = 64u * 1024 * 1024;

    explicit Resources(std::vector<std::filesystem::path> roots);

    // The usual roots, in search order, keeping only folders that exist: $DORVANE_ASSETS,
    // <exe dir>/assets, <exe dir>/../share/dorvane/assets (installed), then the source tree's
    // assets folder (running from a build tree).
    static std::vector<std::filesystem::path> DefaultRoots(const std::filesystem::path& executablePath);
    // The same with the value of DORVANE_ASSETS given (empty: not set).
    static std::vector<std::filesystem::path> DefaultRoots(const std::filesystem::path& executablePath,
                                                           std::string_view assetsOverride);

    const std::vector<std::filesystem::path>& Roots() const { return roots; }

    // Rejects names that could leave the roots: empty, absolute, "." or ".." parts, empty parts,
    // backslashes or NUL.
    static Result<void> CheckName(std::string_view name);

    Result<std::filesystem::path> ResolvePath(std::string_view name) const;
    Result<std::string> LoadText(std::string_view name) const;
    // The file's bytes as stored; a ".png" resource holds an encoded picture (see IsPicture).
    Result<std::vector<std::uint8_t>> LoadBytes(std::string_view name) const;

    // A built-in picture decoded into a texture named after the resource.
    Result<Texture> LoadTexture(std::string_view name) const;

    // Whether a resolved resource is a picture: only ".png" files are.
    static bool IsPicture(const std::filesystem::path& resolved);

private:
    std::vector<std::filesystem::path> roots;
};

}  // namespace Engine
