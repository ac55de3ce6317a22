// The export side of the cape model: the design composed onto the template of its layout and
// saved to the gallery, and the working texture written into the game's custom-skin file.

#include <string_view>
#include <system_error>

#include "core/Cape.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/GallerySaver.h"
#include "engine/services/SettingsStore.h"
#include "storage/CapeCollection.h"
#include "storage/GameFolderSearch.h"
#include "storage/PictureFile.h"

namespace Main::View {

namespace fs = std::filesystem;

namespace {

// What the export of one layout needs: the Cape member that holds its template, the corner where
// the skin is laid onto it, and the album. The template is a pointer to member, so FormFor() needs
// no Cape and SaveGallery() applies it to its own.
struct GalleryForm {
    TexturePtr Cape::*target;
    glm::vec2 corner;
    const char* album;
};

// Layouts 0 to 2 are the three cape forms; every other value exports the elytra.
GalleryForm FormFor(int index) {
    switch (index) {
    case 0: return {&Cape::capeTexture2217, {0, 0}, "Quillet2217"};
    case 1: return {&Cape::capeTexture6432, {0, 15}, "Quillet6432"};
    case 2: return {&Cape::capeTexture512256, {0, 15}, "Quillet512256"};
    default: return {&Cape::elytraTexture6432, {22, 10}, "Quillet512256"};
    }
}

bool Exists(const fs::path& path) {
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code error;
    return fs::exists(path, error);
}

}  // namespace

// Texture size for the log, such as \"Texture(64x32)\"; null is allowed, as a template or skin may
// be missing.
std::string TextureText(const Engine::Texture* texture) {
    if (!texture) return "null";
    return "Texture(" + std::to_string(texture->width()) + "x" + std::to_string(texture->height()) + ")";
}

int Cape::LastSavedIndex() const {
    return CapeCollection::LastSavedIndex(runtime());
}

void Cape::SetLastSavedIndex(int value) {
    CapeCollection::SetLastSavedIndex(runtime(), value);
}

// Steps the shared counter, refreshes the skin from the pixels, lays it onto the layout's template
// and leaves the writing to WaitDelay(). The refresh has to precede the composing, which reads the
// skin.
void Cape::SaveGallery(int index) {
    Engine::Log::Error("SaveGallery");
    SetLastSavedIndex(Engine::CountUp(LastSavedIndex()));
    UpdateSkinFromPixels(CurrentResolution);

    GalleryForm form = FormFor(index);
    TexturePtr& target = this->*form.target;
    // Must cover the same values as the default case of FormFor(): -1 and 3 both mean the elytra.
    bool elytra = index < 0 || index > 2;
    if (elytra) {
        Engine::Log::Error("default  2217{}", TextureText(target.get()));
    } else {
        Engine::Log::Error("{}", index == 0 ? "2217" : index == 1 ? "6432" : "512256");
    }
    OverrideTextureWithSubtexture(target.get(), skin.get(), form.corner);
    if (elytra) Engine::Log::Error("next1 {}", TextureText(skin.get()));
    StartTask(WaitDelay(target, form.album));
    if (elytra) Engine::Log::Error("Skin{}", LastSavedIndex());
    // Raised without waiting for the save; its success or failure is reported separately by
    // WaitDelay().
    exportReported.Raise(ExportOutcome::RatingOffered);
}

// Both parameters are taken by value because the coroutine outlives the call: references could
// dangle after the wait. Every way through the code below ends in the single report at the bottom.
Engine::Task<> Cape::WaitDelay(TexturePtr image, std::string name) {
    co_await Engine::WaitSeconds(0.2);
    bool saved = false;
    if (!image) {
        Engine::Log::Error("nothing to save to the gallery: the template of the layout is missing");
    } else {
        // Read after the wait, from the counter SaveGallery() stepped before starting this task: a
        // counter of 5 gives \"Skin5\".
        std::string fileName = "Skin" + std::to_string(LastSavedIndex());
        auto written = runtime().GetService<Engine::GallerySaver>().SaveImageToGallery(*image, name, fileName);
        if (written) {
            saved = true;
            lastExportedFile = *written;
        } else {
            Engine::Log::Error("cannot save {} to the gallery: {}", fileName, written.error().message);
        }
    }
    // Success is told only once the picture is in the gallery.
    exportReported.Raise(saved ? ExportOutcome::GallerySaved : ExportOutcome::GallerySaveFailed);
}

void Cape::SaveMCPE() {
    // The callback holds a bare `this`, so the cape must still exist when it is called.
    ExportIntoGameFolder(runtime(), mcpeCustomSkinFolderPath, exportReported,
                         [this](const std::string& path) { SaveMCPECallBack(path); });
}

// Finds the skin folder from the given path, refreshes the skin and writes it there as custom.png.
// Each way out raises one outcome, and lastExportedFile changes only after a successful write.
void Cape::SaveMCPECallBack(const std::string& path) {
    std::optional<std::string> folder = SearchMCPEFolder(path);
    if (!folder) {
        exportReported.Raise(ExportOutcome::GameSkinSaveFailed);
        return;
    }
    UpdateSkinFromPixels(CurrentResolution);
    if (!SaveSkinToPath(*folder + "/custom.png")) {
        exportReported.Raise(ExportOutcome::GameSkinSaveFailed);
        return;
    }
    lastExportedFile = fs::path(*folder) / "custom.png";
    exportReported.Raise(ExportOutcome::GameSkinSaved);
}

// Tries the skin folder under the root, then under each longer leading part of dataPath, and
// returns the first that exists. For \"a/b\" the prefixes are \"/\", \"/a/\" and \"/a/b/\". A
// leading slash gives an empty first piece and so a doubled slash, which POSIX paths tolerate.
std::optional<std::string> Cape::SearchMCPEFolder(const std::string& dataPath) const {
    std::string prefix = "/";
    if (Exists(prefix + mcpeCustomSkinFolderPath)) return prefix + mcpeCustomSkinFolderPath;
    size_t start = 0;
    while (true) {
        size_t slash = dataPath.find('/', start);
        std::string_view piece = std::string_view(dataPath).substr(start, slash == std::string::npos ? dataPath.npos : slash - start);
        prefix += std::string(piece) + "/";
        if (IsExistingFolder(prefix + mcpeCustomSkinFolderPath)) return prefix + mcpeCustomSkinFolderPath;
        // Tested after the lookup, so the last piece, which has no slash behind it, is tried too.
        if (slash == std::string::npos) return std::nullopt;
        start = slash + 1;
    }
}

bool Cape::SaveSkinToPath(const std::string& path) {
    // The null test comes first because the skin is dereferenced for the write; a null skin counts
    // as a failed save.
    if (!skin || !WritePicture(*skin, path, "the skin")) return false;
    Engine::Log::Info("skin saved at: {}", path);
    return true;
}

}  // namespace Main::View
