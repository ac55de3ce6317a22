/*
 * Turns a texture into PNG bytes and hands them to an atomic file write, logging the step that
 * failed.
 */
#include "storage/PictureFile.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"

namespace Main::View {

bool WritePicture(const Engine::Texture& texture, const std::filesystem::path& path, std::string_view what) {
    // Encoding comes first, so a picture that cannot be encoded leaves the file at the path
    // untouched.
    auto png = texture.EncodeToPNG();
    if (!png) {
        Engine::Log::Error("cannot encode {}: {}", what.empty() ? path.string() : std::string(what),
                           png.error().message);
        return false;
    }
    if (auto written = Engine::WriteFileAtomic(path, *png); !written) {
        Engine::Log::Error("cannot write {}: {}", path.string(), written.error().message);
        return false;
    }
    return true;
}

}  // namespace Main::View
