#pragma once
// Saves pictures into the gallery: PNG files in an album folder below the gallery root (the
// Platform's). An existing file is never overwritten: the saver picks the next free name
// ("Skin7.png", then "Skin7 (1).png", ...) and says so in the log. Album and file names must be
// plain names (no separators, no "." or "..", no NUL or other control characters); ".png" is
// appended to a name that does not end in ".png" (any case). The file is written atomically.
// Other finished files (clips) are moved in under the same rules, keeping their extension.

#include <filesystem>
#include <string>

#include "engine/core/Result.h"
#include "engine/core/Service.h"

namespace Engine {

class Runtime;
class Texture;

class GallerySaver : public Service {
public:
    explicit GallerySaver(Runtime& runtime);

    // The path written. Errors (no gallery root, a name refused, a write failure) are returned,
    // not logged; the saved path and a changed name are info-logged.
    Result<std::filesystem::path> SaveImageToGallery(const Texture& image, const std::string& album,
                                                     const std::string& fileName);

    // The album's folder, made when missing: where a file to be moved into the gallery is written
    // first, so that the move is a rename.
    Result<std::filesystem::path> AlbumFolder(const std::string& album);
    // Moves a finished file of any kind (a clip) into the album under the next free name built
    // from fileName, whose extension is kept ("Preview.mp4", "Preview (1).mp4", ...). The file
    // should lie in AlbumFolder(album); it is renamed, never copied. The path it now has.
    Result<std::filesystem::path> MoveFileToGallery(const std::filesystem::path& file, const std::string& album,
                                                    const std::string& fileName);

private:
    // Claims the first free name "<stem><extension>", "<stem> (1)<extension>", ... in folder with
    // an exclusive create; the claim is an empty file.
    static Result<std::filesystem::path> ClaimFreeName(const std::filesystem::path& folder, const std::string& stem,
                                                       const std::string& extension);

    Runtime& runtime;
};

}  // namespace Engine
