/*
 * Puts finished pictures and clips into album folders under names that are still free. Both public
 * routes check the names, make the folder and let ClaimFreeName reserve a name by creating an
 * empty file there. The content then replaces that empty file in one step: a picture through an
 * atomic write, any other file through a rename. If the replacement fails, the claim is deleted
 * again, so the name becomes free.
 */
#include "engine/services/GallerySaver.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/Paths.h"
#include "engine/services/Platform.h"

namespace Engine {
namespace {

// Tried after the plain name: "<stem> (1).png" .. "<stem> (kMaxSuffix).png".
constexpr int kMaxSuffix = 10000;

// Keeps a name to a single path component, so joining it to a folder cannot lead outside that
// folder. Dots inside a name are fine: "a..b" passes.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Read as unsigned char: UTF-8 bytes from 0x80 up would be negative in a signed char and be
    // taken for control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    }
    return true;
}

bool EndsWithPngNoCase(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) {
        // Changes ASCII letters only, so the result does not depend on the locale.
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return tail == ".png";
}

std::string Reason(int error) { return std::error_code(error, std::generic_category()).message(); }

}  // namespace

GallerySaver::GallerySaver(Runtime& runtime) : runtime(runtime) {}

Result<std::filesystem::path> GallerySaver::SaveImageToGallery(const Texture& image, const std::string& album,
                                                               const std::string& fileName) {
    const std::filesystem::path& root = runtime.GetService<Platform>().galleryRoot();
    if (root.empty()) return MakeError("gallery: no gallery folder is set");
    if (!IsPlainName(album)) return MakeError("gallery: not a plain album name");
    if (!IsPlainName(fileName)) return MakeError("gallery: not a plain file name");

    // Encoded before anything is created on disk, so a picture that cannot be encoded leaves
    // neither a folder nor a claim.
    auto png = image.EncodeToPNG();
    if (!png) return MakeError("gallery: " + png.error().message);

    const std::filesystem::path folder = root / album;
    if (auto made = Paths::EnsureFolder(folder, std::filesystem::perms::all); !made) {
        return MakeError("gallery: " + made.error().message);
    }

    // The first free name is claimed with an exclusive create, so concurrent saves (other
    // processes included) never pick the same file; the picture then replaces the empty claim
    // atomically. A crash in between leaves an empty file, never a partial picture.
    const std::string original = EndsWithPngNoCase(fileName) ? fileName : fileName + ".png";
    // Splits off the last four characters with their case kept: "Skin7.PNG" gives "Skin7" and
    // ".PNG", and its next name is "Skin7 (1).PNG". A plain "Skin7" has already become
    // "Skin7.png".
    auto claimed = ClaimFreeName(folder, original.substr(0, original.size() - 4), original.substr(original.size() - 4));
    if (!claimed) return claimed.error();

    if (auto written = WriteFileAtomic(*claimed, *png); !written) {
        ::unlink(claimed->c_str());
        return MakeError("gallery: " + written.error().message);
    }
    // A different name means that at least the plain one was taken.
    if (claimed->filename() != original) {
        Log::Info("gallery: {} exists, saved as {}", original, claimed->filename().string());
    }
    Log::Info("saved to gallery: {}", claimed->string());
    return *claimed;
}

// The caller owns the empty file returned and must either replace it or delete it. Suffix 0 stands
// for the plain name, so up to kMaxSuffix + 1 names are tried.
Result<std::filesystem::path> GallerySaver::ClaimFreeName(const std::filesystem::path& folder, const std::string& stem,
                                                          const std::string& extension) {
    const std::string original = stem + extension;
    for (int suffix = 0; suffix <= kMaxSuffix; ++suffix) {
        std::filesystem::path candidate =
            folder / (suffix == 0 ? original : stem + " (" + std::to_string(suffix) + ")" + extension);
        // O_EXCL makes the check and the creation one step: of two savers racing for a name, one
        // gets the file and the other EEXIST. An existing symbolic link counts as taken, even a
        // dangling one. The mode is narrowed by the process umask.
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        // Only a taken name is worth another try; a missing permission or a full disk would most
        // likely stop the next name too.
        if (errno != EEXIST) return MakeError("gallery: cannot create " + candidate.string() + ": " + Reason(errno));
    }
    return MakeError("gallery: no free name for " + original + " in " + folder.string());
}

Result<std::filesystem::path> GallerySaver::AlbumFolder(const std::string& album) {
    const std::filesystem::path& root = runtime.GetService<Platform>().galleryRoot();
    if (root.empty()) return MakeError("gallery: no gallery folder is set");
    if (!IsPlainName(album)) return MakeError("gallery: not a plain album name");
    const std::filesystem::path folder = root / album;
    if (auto made = Paths::EnsureFolder(folder, std::filesystem::perms::all); !made) {
        return MakeError("gallery: " + made.error().message);
    }
    return folder;
}

// On failure the source file stays where it was. A source on another filesystem is such a failure,
// since rename cannot cross filesystems.
Result<std::filesystem::path> GallerySaver::MoveFileToGallery(const std::filesystem::path& file,
                                                              const std::string& album, const std::string& fileName) {
    if (!IsPlainName(fileName)) return MakeError("gallery: not a plain file name");
    auto folder = AlbumFolder(album);
    if (!folder) return folder.error();
    const std::filesystem::path name(fileName);
    // Only the last extension is split off: "a.tar.gz" continues as "a.tar (1).gz". A name such as
    // ".clip" counts as having no extension and continues as ".clip (1)".
    auto claimed = ClaimFreeName(*folder, name.stem().string(), name.extension().string());
    if (!claimed) return claimed.error();
    // The claim is replaced in one step: the name never shows a partial file.
    if (::rename(file.c_str(), claimed->c_str()) != 0) {
        // Saved first, because unlink may overwrite errno.
        const int error = errno;
        ::unlink(claimed->c_str());
        return MakeError("gallery: cannot move " + file.filename().string() + " into " + folder->string() + ": " +
                         Reason(error));
    }
    if (claimed->filename() != fileName) {
        Log::Info("gallery: {} exists, saved as {}", fileName, claimed->filename().string());
    }
    Log::Info("saved to gallery: {}", claimed->string());
    return *claimed;
}

}  // namespace Engine
