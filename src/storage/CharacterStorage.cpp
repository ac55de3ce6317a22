// The file side of the character: the first frame's autoload, the skin's own autosave, the
// imports from the gallery and from the game's folder, and the exports to both.

#include "storage/CharacterStorage.h"

#include "core/TextureUtility.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/WeakRef.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/FilePicker.h"
#include "engine/platform/ImageLoader.h"
#include "engine/platform/Permissions.h"
#include "engine/services/GallerySaver.h"
#include "engine/services/Platform.h"
#include "storage/GameFolderSearch.h"
#include "storage/PictureFile.h"

namespace Main::View {

namespace fs = std::filesystem;

namespace {

// 1,048,576 bytes. It caps the file read and, through SkinDecodeLimits, the decoder too.
constexpr std::size_t kMaxSkinFileBytes = 1u << 20;

// The file decoded into the scratch texture; false (logged) when it cannot be read or decoded.
bool DecodeFileInto(const fs::path& file, Engine::Texture& scratch) {
    // The cap goes into the read itself, so an oversized file is refused before the decoder sees
    // it.
    auto bytes = Engine::ReadFile(file, kMaxSkinFileBytes);
    if (!bytes) {
        Engine::Log::Error("cannot read {}: {}", file.string(), bytes.error().message);
        return false;
    }
    if (auto decoded = scratch.LoadImage(*bytes, CharacterStorage::SkinDecodeLimits()); !decoded) {
        Engine::Log::Error("cannot decode {}: {}", file.string(), decoded.error().message);
        return false;
    }
    return true;
}

// Does not return null: without the built-in picture an empty texture takes its place, so callers
// can dereference the result.
std::shared_ptr<Engine::Texture> Scratch(Engine::Runtime& runtime, const char* name) {
    auto scratch = TextureUtility::LoadBuiltIn(runtime, name);
    return scratch ? scratch : std::make_shared<Engine::Texture>();
}

}  // namespace

// Used for files here and for downloads in DecodeSkinAnswer. The pixel cap equals 1024 x 1024 =
// 1,048,576, so a picture at both side limits still fits.
Engine::DecodeLimits CharacterStorage::SkinDecodeLimits() {
    Engine::DecodeLimits limits;
    limits.maxBytes = kMaxSkinFileBytes;
    limits.maxWidth = 1024;
    limits.maxHeight = 1024;
    limits.maxPixels = std::size_t{1} << 20;
    return limits;
}

fs::path CharacterStorage::PersistentDataPath() const {
    return runtime().GetService<Engine::Platform>().persistentDataPath();
}

// Runs the cleanup for the skin's own autosave only; autosave.png belongs to the cape, whose Start
// cleans up after it.
void CharacterStorage::Start() {
    if (fs::path folder = PersistentDataPath(); !folder.empty()) {
        Engine::RemoveLeftoverTemporaries(folder / kSkinAutosave);
    }
}

// --- autoload and autosave ---

void CharacterStorage::AutoLoad() {
    fs::path folder = PersistentDataPath();
    AutoLoadCallBack(folder);
    // The skin's own file is what the user painted last: it goes on top.
    RestoreSkinAutosave(folder);
    // Set even when neither file was found or readable. Otherwise AutoSave would stay off for the
    // whole session of a new user.
    skinRestored = true;
}

// Paints the picture the cape may have left. A missing or undecodable file is logged without a
// notice, and the file stays where it is, since it is not the skin's own.
void CharacterStorage::AutoLoadCallBack(const fs::path& path) {
    fs::path file = path / "autosave.png";
    if (path.empty() || !IsExistingFile(file)) {
        Engine::Log::Info("Can't find autosaved file.");
        return;
    }
    auto scratch = Scratch(runtime(), "Skins/disk_tmp");
    // Leaving here keeps the tiles as they are, because nothing has been painted yet.
    if (!DecodeFileInto(file, *scratch)) return;
    Paint64x64TextureOnSkin(scratch);
    TakeSkin();
    RefreshFaces();
}

// Works on the skin's own file, so a failure is treated more strictly than in AutoLoadCallBack:
// the file is set aside and the user is told. A missing file is the normal first run and ends
// silently.
void CharacterStorage::RestoreSkinAutosave(const fs::path& path) {
    if (path.empty()) return;
    fs::path file = path / kSkinAutosave;
    if (!IsExistingFile(file)) return;
    auto scratch = Scratch(runtime(), "Skins/disk_tmp");
    // The && matters: the size is looked at only after a successful decode, since a failed one
    // says nothing about the file's picture.
    bool fits = DecodeFileInto(file, *scratch) && TextureUtility::HasSize(scratch, kSize, kSize);
    if (!fits) {
        // Kept aside, so the next autosave cannot overwrite what may still be rescued.
        auto aside = Engine::SetFileAside(file);
        Engine::Log::Error("the saved skin {} cannot be loaded; {}", file.string(),
                           aside ? "kept as " + aside->filename().string() : "it stays where it is");
        skinNotice.Raise(SkinNotice::AutoloadFailed);
        return;
    }
    // Reached only with a picture of kSize by kSize, so the paint below never gets another size
    // from this file.
    Paint64x64TextureOnSkin(scratch);
    TakeSkin();
    RefreshFaces();
    Engine::Log::Info("skin restored from {}", file.string());
}

void CharacterStorage::AutoSave() {
    // Before the first frame's loads the tiles still show the default skin.
    if (!skinRestored) return;
    // An empty data path is passed on as it is; AutoSaveCallBack turns it into no write.
    AutoSaveCallBack(PersistentDataPath());
}

void CharacterStorage::AutoSaveCallBack(const fs::path& path) {
    if (path.empty()) return;
    // Gathers the painted tiles into `skin` first, because SaveSkinToPath writes `skin` and knows
    // nothing of the tiles.
    UpdateSkinFromPixels();
    SaveSkinToPath((path / kSkinAutosave).string());
}

// --- imports ---

void CharacterStorage::LoadSkinGallery() {
    runtime().GetService<Engine::FilePicker>().Request(
        kPickTitle, kPickMimeType, [self = Engine::WeakRef<CharacterStorage>(this)](std::optional<fs::path> path) {
            // The answer can arrive after the character has been destroyed; the weak reference
            // then reads as empty and the pick is dropped.
            if (!self) return;
            Engine::Log::Info("Image path: {}", path ? path->string() : "");
            if (!path || path->empty()) return;
            auto texture = Engine::ImageLoader::LoadImageAtPath(*path, kPickMaxSize);
            if (!texture) {
                Engine::Log::Info("Couldn't load texture from {}", path->string());
                return;
            }
            // Gallery pictures, game files and downloads all meet in HandleTexture, so a change
            // there affects each import.
            self->HandleTexture(*texture);
        });
}

// Starts the import from the game: this builds the folder path, LoadMCPECallBack searches from it,
// and LoadTextureFromDisk decodes what was found. Each step that fails raises GameSkinNotFound and
// ends the chain.
void CharacterStorage::LoadMCPE() {
    fs::path root = runtime().GetService<Engine::Platform>().externalStorageRoot();
    if (root.empty()) {
        Engine::Log::Error("no external storage is set");
        skinNotice.Raise(SkinNotice::GameSkinNotFound);
        return;
    }
    LoadMCPECallBack(root.string() + "/" + mcpeCustomSkinFolderPath);
}

void CharacterStorage::LoadMCPECallBack(const std::string& path) {
    std::optional<std::string> found = SearchMCPESkin(path);
    if (!found) {
        skinNotice.Raise(SkinNotice::GameSkinNotFound);
        return;
    }
    LoadTextureFromDisk(*found);
}

// Passes the file test, while SearchMCPEFolder passes the folder test: an import needs an existing
// skin file, an export only a place to put one.
std::optional<std::string> CharacterStorage::SearchMCPESkin(const std::string& dataPath) const {
    return SearchBelowAncestors(dataPath, mcpeCustomSkinPath, IsExistingFile);
}

void CharacterStorage::LoadTextureFromDisk(const std::string& texturePath) {
    auto scratch = Scratch(runtime(), "Skins/disk_tmp");
    // A file that was found but cannot be decoded gets the same notice as one that was not found;
    // the log tells them apart.
    if (!DecodeFileInto(texturePath, *scratch)) {
        skinNotice.Raise(SkinNotice::GameSkinNotFound);
        return;
    }
    // The size error of the dispatch is the one the user sees for a picture of another size.
    HandleTexture(scratch);
}

// --- exports ---

void CharacterStorage::SaveGallery() {
    // Brings `skin` up to date with the tiles, so the gallery gets what is on screen.
    UpdateSkinFromPixels();
    auto saved = runtime().GetService<Engine::GallerySaver>().SaveImageToGallery(*skin, kGalleryAlbum, kGalleryFile);
    // Raised before the result is looked at, so listeners get two events per export: this one,
    // then GallerySaved or GallerySaveFailed.
    exportReported.Raise(ExportOutcome::RatingOffered);
    if (!saved) {
        Engine::Log::Error("cannot save the skin to the gallery: {}", saved.error().message);
        SaveImageCallback(saved.error().message);
        exportReported.Raise(ExportOutcome::GallerySaveFailed);
        return;
    }
    SaveImageCallback("");
    // Set on success only, so after a failed export it still names the previous file.
    lastExportedFile = *saved;
    exportReported.Raise(ExportOutcome::GallerySaved);
}

// Hands the work to ExportIntoGameFolder, with SaveMCPECallBack as the step that receives the path
// and does the writing.
void CharacterStorage::SaveMCPE() {
    ExportIntoGameFolder(runtime(), mcpeCustomSkinFolderPath, exportReported,
                         [this](const std::string& path) { SaveMCPECallBack(path); });
}

// Each way out raises exactly one outcome. The checks run from folder to permission to write, so a
// refused permission leaves custom.png untouched.
void CharacterStorage::SaveMCPECallBack(const std::string& path) {
    std::optional<std::string> folder = SearchMCPEFolder(path);
    if (!folder) {
        exportReported.Raise(ExportOutcome::GameSkinSaveFailed);
        return;
    }
    UpdateSkinFromPixels();
    // Without the storage permission a write to external storage fails, as it does on a phone.
    if (!runtime().GetService<Engine::Permissions>().HasPermission(kWritePermission)) {
        Engine::Log::Error("cannot write {}/custom.png: {} is refused", *folder, kWritePermission);
        exportReported.Raise(ExportOutcome::GameSkinSaveFailed);
        return;
    }
    // False covers both a missing skin and a failed write, and the user sees one outcome for the
    // two.
    if (!SaveSkinToPath(*folder + "/custom.png")) {
        exportReported.Raise(ExportOutcome::GameSkinSaveFailed);
        return;
    }
    exportReported.Raise(ExportOutcome::GameSkinSaved);
}

std::optional<std::string> CharacterStorage::SearchMCPEFolder(const std::string& dataPath) const {
    return SearchBelowAncestors(dataPath, mcpeCustomSkinFolderPath, IsExistingFolder);
}

// The && keeps a null skin from being dereferenced; the result is then false, as for a failed
// write.
bool CharacterStorage::SaveSkinToPath(const std::string& path) {
    return skin && WritePicture(*skin, path, "the skin");
}

// The strings are joined without a separator, unlike the "/" that LoadMCPE adds, so the slash has
// to come from one of the two parts.
bool CharacterStorage::FoundMCPESkin(const std::string& path) const { return IsExistingFile(path + mcpeCustomSkinPath); }

bool CharacterStorage::FoundMCPEFolder(const std::string& path) const {
    return IsExistingFolder(path + mcpeCustomSkinFolderPath);
}

// Only whether `error` is empty counts here. Its text is not logged by this method, so SaveGallery
// logs it before the call.
void CharacterStorage::SaveImageCallback(const std::string& error) {
    Engine::Log::Error("{}", error.empty() ? "Save image Sucess" : "Save image has problem");
}

}  // namespace Main::View
