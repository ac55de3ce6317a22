/*
 * Turns a resource name into a file under one of the root folders and loads it as text, raw bytes
 * or a decoded texture. The three loads share one path: ResolvePath checks the name before it
 * touches the disk, then the file is read with a size cap. A failure comes back as an error that
 * carries the name in printable form. Nothing is cached here, so each load searches the folders
 * again.
 */
#include "engine/platform/Resources.h"

#include <cstdlib>
#include <system_error>

#include "engine/platform/FileIo.h"

namespace Engine {
namespace {

constexpr std::size_t kMaxNameBytes = 1024;
// The suffix is added even to a name that already has one, so "a.png" is also tried as
// "a.png.png". Changing this order changes which file a name finds.
constexpr const char* kSuffixes[] = {"", ".png", ".txt", ".json", ".csv"};

// Names go into error messages; keep control bytes out of the log.
std::string Printable(std::string_view name) {
    std::string text;
    // Only the first 200 bytes are kept, so a name refused for its length can't flood the message.
    for (char c : name.substr(0, 200)) {
        // The cast matters where char is signed: without it bytes from 0x80 up would be negative,
        // and UTF-8 letters would turn into '?'.
        text += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    }
    return text;
}

Error BadName(std::string_view name, const char* why) {
    return MakeError("invalid resource name '" + Printable(name) + "': " + why);
}

bool IsFolder(const std::filesystem::path& path) {
    // The overload with an error code doesn't throw on a failed lookup; such a path counts as no
    // folder.
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}  // namespace

Resources::Resources(std::vector<std::filesystem::path> roots) : roots(std::move(roots)) {}

std::vector<std::filesystem::path> Resources::DefaultRoots(const std::filesystem::path& executablePath) {
    const char* assets = std::getenv("DORVANE_ASSETS");
    // getenv gives null for an unset variable, and a string_view can't be built from null. Unset
    // and empty therefore mean the same.
    return DefaultRoots(executablePath, assets != nullptr ? assets : "");
}

std::vector<std::filesystem::path> Resources::DefaultRoots(const std::filesystem::path& executablePath,
                                                           std::string_view assetsOverride) {
    std::vector<std::filesystem::path> candidates;
    if (!assetsOverride.empty()) {
        candidates.emplace_back(assetsOverride);
    }
    if (!executablePath.empty()) {
        std::error_code error;
        // A relative path is taken from the current directory. If that fails, only the two folders
        // next to the executable are left out.
        std::filesystem::path exe = std::filesystem::absolute(executablePath, error);
        if (!error) {
            const std::filesystem::path folder = exe.parent_path();
            // For /opt/app/bin/game these are /opt/app/bin/assets and
            // /opt/app/bin/../share/dorvane/assets; canonical() below resolves the "..".
            candidates.push_back(folder / "assets");
            candidates.push_back(folder / ".." / "share" / "dorvane" / "assets");
        }
    }
    candidates.emplace_back(DORVANE_SOURCE_ASSETS_DIR);

    // Canonical paths, so the same folder reached two ways is searched once.
    std::vector<std::filesystem::path> roots;
    for (const std::filesystem::path& candidate : candidates) {
        if (!IsFolder(candidate)) {
            continue;
        }
        std::error_code error;
        std::filesystem::path canonical = std::filesystem::canonical(candidate, error);
        if (error) {
            continue;
        }
        bool seen = false;
        for (const std::filesystem::path& root : roots) {
            seen = seen || root == canonical;
        }
        // The first occurrence keeps its place, so a folder named by the override stays ahead even
        // when a later candidate leads to it too.
        if (!seen) {
            roots.push_back(std::move(canonical));
        }
    }
    return roots;
}

Result<void> Resources::CheckName(std::string_view name) {
    if (name.empty()) {
        return BadName(name, "empty");
    }
    if (name.size() > kMaxNameBytes) {
        return BadName(name, "too long");
    }
    if (name.find('\0') != std::string_view::npos) {
        return BadName(name, "contains NUL");
    }
    if (name.find('\\') != std::string_view::npos) {
        return BadName(name, "contains a backslash");
    }
    // front() needs a non-empty name, which the first check ensures.
    if (name.front() == '/') {
        return BadName(name, "absolute");
    }
    std::string_view rest = name;
    for (;;) {
        std::size_t slash = rest.find('/');
        // Without a further slash, substr takes all that is left. "cape/e0" gives "cape", then
        // "e0", and passes. "cape/" leaves an empty last part and is refused, as is "a//b".
        std::string_view part = rest.substr(0, slash);
        if (part.empty()) {
            return BadName(name, "empty part");
        }
        if (part == "." || part == "..") {
            return BadName(name, "'.' or '..' part");
        }
        if (slash == std::string_view::npos) {
            return {};
        }
        rest.remove_prefix(slash + 1);
    }
}

Result<std::filesystem::path> Resources::ResolvePath(std::string_view name) const {
    if (auto valid = CheckName(name); !valid) {
        return valid.error();
    }
    for (const std::filesystem::path& root : roots) {
        for (const char* suffix : kSuffixes) {
            // The suffix is joined to the text, not set as the path's extension, so "v1.2" is
            // tried as "v1.2.png" and not as "v1.png".
            std::filesystem::path candidate = root / std::filesystem::path(std::string(name) + suffix);
            std::error_code error;
            // A folder or an unreadable entry counts as no match, and the search goes on.
            if (std::filesystem::is_regular_file(candidate, error)) {
                return candidate;
            }
        }
    }
    return MakeError("resource not found: " + Printable(name));
}

namespace {

// Puts the resource's name in front of a failure.
template <typename T>
Result<T> Named(std::string_view name, Result<T> result) {
    if (!result) {
        return MakeError("resource " + Printable(name) + ": " + result.error().message);
    }
    return result;
}

}  // namespace

Result<std::string> Resources::LoadText(std::string_view name) const {
    auto path = ResolvePath(name);
    if (!path) {
        return path.error();
    }
    return Named(name, ReadTextFile(path.value(), kMaxTextBytes));
}

Result<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view name) const {
    auto path = ResolvePath(name);
    if (!path) {
        return path.error();
    }
    return Named(name, ReadFile(path.value(), kMaxBytes));
}

Result<Texture> Resources::LoadTexture(std::string_view name) const {
    auto path = ResolvePath(name);
    if (!path) {
        return path.error();
    }
    // Checked before the read, so a large file of another kind isn't loaded for nothing. If "logo"
    // matches a file without a suffix first, it is refused here even when "logo.png" exists.
    if (!IsPicture(path.value())) {
        return MakeError("resource " + Printable(name) + " is not a picture");
    }
    auto bytes = Named(name, ReadFile(path.value(), kMaxBytes));
    if (!bytes) {
        return bytes.error();
    }
    Texture texture;
    if (auto loaded = Named(name, texture.LoadImage(bytes.value())); !loaded) {
        return loaded.error();
    }
    // The texture keeps the name that was asked for, such as "cape/e0", without the root or the
    // suffix that was found.
    texture.name = std::string(name);
    return texture;
}

// The comparison is case-sensitive: "a.PNG" is not a picture.
bool Resources::IsPicture(const std::filesystem::path& resolved) { return resolved.extension() == ".png"; }

}  // namespace Engine
