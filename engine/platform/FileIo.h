#pragma once
// Whole-file reads with a size cap, and writes that replace a file atomically.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/gfx/ImageCodec.h"

namespace Engine {

// Reads a whole regular file. Fails for a missing or unreadable path, a folder or other
// non-regular file, and a file larger than maxBytes (so a wrong path cannot exhaust memory).
Result<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path, std::size_t maxBytes);
Result<std::string> ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes);

// Replaces the file's content so that a reader, or the file after a crash, holds either the old
// or the new bytes in full. Writes a temporary file in the same folder, syncs it, renames it
// over the target and syncs the folder. An existing target keeps its permission bits; a symlink
// at the path is replaced by a regular file rather than followed.
// On failure the old file is untouched and no temporary file is left behind.
Result<void> WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
Result<void> WriteFileAtomic(const std::filesystem::path& path, std::string_view text);
// Removes the temporary files that WriteFileAtomic calls for this path left behind in processes
// that were killed mid-write (those of running processes stay). Returns how many went.
int RemoveLeftoverTemporaries(const std::filesystem::path& path);

// Moves a damaged file aside as "<name>.corrupt-<UTC time>" (with "-N" added when that name is
// taken), so a fresh file can take its place and the old one stays for the user; the new path.
Result<std::filesystem::path> SetFileAside(const std::filesystem::path& path);

// Creates the folders above path that are missing.
Result<void> CreateParentFolders(const std::filesystem::path& path);
// The picture as a PNG, written atomically, its folder created if needed (screenshots, dumps).
Result<void> WritePngFile(const std::filesystem::path& path, const DecodedImage& image);

}  // namespace Engine
