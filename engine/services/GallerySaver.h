#pragma once
// Saves pictures into the gallery: PNG files in an album folder below the gallery root (the
// Platform's). An existing file is never overwritten: the saver picks the next free name
// ("Skin7.png", then "Skin7 (1).png", ...) and says so in the log. Album and file names must be
// plain names (no separators, no "." or "..", no NUL or other control characters); ".png" is
// appended to a name that does not end in ".png" (any case). The file is written atomically.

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

private:
    Runtime& runtime;
};

}  // namespace Engine
