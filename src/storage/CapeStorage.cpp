// The storage side of the cape model: template pictures in the data folder, the restore at start,
// the files an import writes, and the autosave.

#include <system_error>

#include "storage/CapeStorage.h"
#include "core/TextureUtility.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileIo.h"
#include "engine/services/Platform.h"
#include "engine/platform/TextureRequest.h"
#include "storage/PictureFile.h"
#include "storage/PictureProblem.h"

namespace Main::View {

namespace fs = std::filesystem;

namespace {

// Goes through the error_code overload, so a path that cannot be queried counts as absent instead
// of throwing. A folder of that name also gives false.
bool FileExists(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Why a picture that decoded cannot hold the design of `mode`; empty when it can.
std::string SizeProblem(const Engine::Texture& picture, int mode) {
    // Compares both sides exactly, so 17x22 does not pass for 22x17.
    auto is = [&](int w, int h) { return picture.width() == w && picture.height() == h; };
    bool fits = true;  // the other modes restore nothing from the picture
    // A 24x22 picture passes in mode 3, but in mode 0 it gives "has a size no layout uses
    // (24x22)", and InitDefaultSkin then sets the file aside.
    if (mode == 0 || mode == 1) fits = is(22, 17) || is(64, 32);
    if (mode == 3) fits = is(64, 32) || is(24, 22);
    if (fits) return "";
    // The text starts with a verb because SetAsideAutosave logs it right after the file's path.
    return "has a size no layout uses (" + std::to_string(picture.width()) + "x" + std::to_string(picture.height()) + ")";
}

// The files this model writes; a kill mid-write can leave a temporary sibling of each.
constexpr const char* kWrittenFiles[] = {"autosave.png", "gload.png", "p0.png", "p1.png", "p2.png", "p3.png"};

}  // namespace

// The result can be empty. Joining a file name to an empty path gives a relative one, so the
// methods here test for that before they touch a file.
fs::path Cape::PersistentDataPath() const { return runtime().GetService<Engine::Platform>().persistentDataPath(); }

// The order matters: leftovers are removed before anything is written, and the templates are
// copied before their load tasks start, so a first run already finds p0.png to p3.png.
void CapeStorage::Start() {
    if (fs::path folder = PersistentDataPath(); !folder.empty()) {
        for (const char* name : kWrittenFiles) Engine::RemoveLeftoverTemporaries(folder / name);
    }
    // An existing p file is left alone, so a template swapped in by
    // ReplaceTextureInPersistentDataPath survives the next start.
    SaveImageOnPersistentDataPathFromResource("cape/p0", "p0.png");
    SaveImageOnPersistentDataPathFromResource("cape/p1", "p1.png");
    SaveImageOnPersistentDataPathFromResource("cape/p2", "p2.png");
    SaveImageOnPersistentDataPathFromResource("cape/p3", "p3.png");
    // Nothing here creates gload.png. Without it the task logs that and leaves
    // galleryPickedTexture as it was.
    StartTask(LoadGalleryPickedTexture("gload.png"));
    // The loader names run one ahead of the file names: p0.png fills capeTexture2217, p1.png
    // capeTexture6432, p2.png capeTexture512256 and p3.png elytraTexture6432.
    StartTask(LoadGalleryPickedTexturep1("p0.png"));
    StartTask(LoadGalleryPickedTexturep2("p1.png"));
    StartTask(LoadGalleryPickedTexturep3("p2.png"));
    StartTask(LoadGalleryPickedElytraTexturep("p3.png"));
}

// Copies a built-in picture into the data folder once. An empty name or folder ends it without a
// log line.
void Cape::SaveImageOnPersistentDataPathFromResource(const std::string& resourceName, const std::string& fileName) {
    fs::path folder = PersistentDataPath();
    if (resourceName.empty() || fileName.empty() || folder.empty()) return;
    fs::path path = folder / fileName;
    Engine::Log::Info("{}", path.string());
    // From the second start on this is the usual way out, so the error line below does not mean
    // that something failed.
    if (FileExists(path)) {
        Engine::Log::Error("File is already there");
        return;
    }
    auto texture = runtime().GetService<Engine::Platform>().resources().LoadTexture(resourceName);
    if (!texture) {
        Engine::Log::Info("Texture not found");
        return;
    }
    if (WritePicture(*texture, path)) Engine::Log::Info("Image saved at: {}", path.string());
}

// Takes the damaged autosave out of the way of the next AutoSave, which writes to the same name.
// The second argument of the notice is the name of the kept copy, or empty when the file could not
// be moved.
void CapeStorage::SetAsideAutosave(const fs::path& path, const std::string& problem) {
    auto aside = Engine::SetFileAside(path);
    if (!aside) {
        // It stays where it is (the autosave most likely cannot write there either); the user is
        // told all the same.
        Engine::Log::Error("cannot keep the damaged {} aside: {}", path.string(), aside.error().message);
        autosaveSetAside.Raise(problem, "");
        return;
    }
    Engine::Log::Error("{} {}; kept as {}", path.string(), problem, aside->string());
    autosaveSetAside.Raise(problem, aside->filename().string());
}

// Unlike the template copy at start, this overwrites a file of the same name. A null picture, an
// empty name or a missing data folder is skipped without telling the caller.
void CapeStorage::SaveTexureOnPersistentDataPath(const TexturePtr& resource, const std::string& fileName) {
    fs::path folder = PersistentDataPath();
    if (fileName.empty() || !resource || folder.empty()) return;
    fs::path path = folder / fileName;
    Engine::Log::Info("{}", path.string());
    // The new picture replaces the old one in a single step, so a crash leaves one of the two.
    if (WritePicture(*resource, path)) Engine::Log::Info("Image saved at: {}", path.string());
}

// Changes the file alone: a texture that a loader has already put in a field such as
// capeTexture2217 stays until that loader runs again.
void Cape::ReplaceTextureInPersistentDataPath(const std::string& fileName, const TexturePtr& newTexture) {
    fs::path folder = PersistentDataPath();
    if (fileName.empty() || !newTexture || folder.empty()) return;
    fs::path path = folder / fileName;
    Engine::Log::Info("{}", path.string());
    if (WritePicture(*newTexture, path)) Engine::Log::Info("Image saved at: {}", path.string());
}

// The strings are taken by value because the coroutine still needs them after it suspends.
// `target` and `failure` are plain pointers and must outlive the task: the loaders pass members,
// and InitDefaultSkin awaits the load while its local string is alive. `*target` is written on
// success only, so a failed load keeps the earlier texture.
Engine::Task<> Cape::LoadPersistentTexture(std::string fileName, TexturePtr* target, std::string firstLog,
                                           std::string existLog, std::string* failure) {
    fs::path path = PersistentDataPath() / fileName;
    if (!firstLog.empty()) Engine::Log::Error("{}{}", firstLog, path.string());
    // A missing file leaves `failure` untouched, so the caller can tell "nothing there" from
    // "there but unreadable".
    if (PersistentDataPath().empty() || !FileExists(path)) {
        Engine::Log::Error("File Not Exist");
        co_return;
    }
    Engine::Log::Info("{}", existLog);
    Engine::TextureResult result = co_await Engine::TextureRequest::Get(runtime(), "file://" + path.string());
    if (!result) {
        Engine::Log::Error("Failed to load texture: {}", result.error().message);
        // The loaders run by Start pass no `failure`, so for them a bad picture ends in the log.
        if (failure) *failure = PictureProblem(result.error().message, path.string());
        co_return;
    }
    *target = *result;
}

// Not a coroutine itself: it hands back the task of LoadPersistentTexture, which owns the moved
// name, so nothing in this frame has to stay alive.
Engine::Task<> Cape::LoadGalleryPickedTexture(std::string textureFileName) {
    return LoadPersistentTexture(std::move(textureFileName), &galleryPickedTexture, "LoadGalleryPickedTexture",
                                 "File gload  Exist");
}

Engine::Task<> Cape::LoadGalleryPickedTexturep1(std::string textureFileName) {
    return LoadPersistentTexture(std::move(textureFileName), &capeTexture2217, "", "File gload  Exist");
}

Engine::Task<> Cape::LoadGalleryPickedTexturep2(std::string textureFileName) {
    return LoadPersistentTexture(std::move(textureFileName), &capeTexture6432, "", "File gload  Exist");
}

Engine::Task<> Cape::LoadGalleryPickedTexturep3(std::string textureFileName) {
    return LoadPersistentTexture(std::move(textureFileName), &capeTexture512256, "", "File gload  Exist");
}

Engine::Task<> Cape::LoadGalleryPickedElytraTexturep(std::string textureFileName) {
    // Built before the name is moved into the call below; afterwards textureFileName could no
    // longer be relied on.
    fs::path path = PersistentDataPath() / textureFileName;
    return LoadPersistentTexture(std::move(textureFileName), &elytraTexture6432, "LoadGalleryPickedElytraTexturep => ",
                                 "File gload  Exist" + path.string());
}

// The one loader that passes `failure` on, because InitDefaultSkin has to decide whether the file
// must be set aside.
Engine::Task<> Cape::LoadAutoSavedTexture(std::string textureFileName, std::string* failure) {
    return LoadPersistentTexture(std::move(textureFileName), &AutoSavedTexture, "", "File gload  Exist", failure);
}

// Tries autosave.png first and falls back to the default of the current mode. The file must decode
// and also have a size its mode can hold.
Engine::Task<> CapeStorage::InitDefaultSkin() {
    fs::path folder = PersistentDataPath();
    bool loadTried = false;
    if (!folder.empty() && FileExists(folder / "autosave.png")) {
        std::string failure;
        co_await LoadAutoSavedTexture("autosave.png", &failure);
        Engine::Log::Info("Do Auto Load");
        int mode = LastMode();
        // Once a texture is there the size check decides; without one, `failure` keeps the message
        // of the load.
        if (AutoSavedTexture) failure = SizeProblem(*AutoSavedTexture, mode);
        if (AutoSavedTexture && failure.empty()) {
            // A mode other than 0, 1 or 3 passes the size check but takes nothing from the
            // picture, and the default below is skipped as well.
            if (mode == 0 || mode == 1) {
                LoadSkinWithTexture(AutoSavedTexture);
            } else if (mode == 3) {
                LoadElytraWithTexture(AutoSavedTexture);
            }
            co_return;
        }
        // A design that cannot be read is kept aside, never overwritten by the next autosave;
        // the editor starts from the layout's default, as when there is no file.
        AutoSavedTexture = nullptr;
        // `failure` is still empty if the file vanished between the check and the load; then there
        // is nothing to move.
        if (!failure.empty()) SetAsideAutosave(folder / "autosave.png", failure);
        loadTried = true;
    }
    // Read again because the first `mode` exists only inside the branch above.
    int mode = LastMode();
    if (mode == 0) {
        SetHeaderText("cape 22x17");
        skin = std::make_shared<Engine::Texture>(22, 17);
        LoadDefaultCapeSkin();
        // The tiles were built while the load ran: they take the default now.
        if (loadTried) TempLoadCape();
    } else if (mode == 3) {
        SetHeaderText("Elytra 64x32");
        skin = std::make_shared<Engine::Texture>(24, 22);
        LoadDefaultElytraSkin();
    }
}

void Cape::AutoSave() { AutoSaveCallBack(PersistentDataPath()); }

void Cape::AutoSaveCallBack(const fs::path& path) {
    if (path.empty()) return;
    // Has to run before the write, so that the file holds the current pixels and not those of an
    // earlier update.
    UpdateSkinFromPixels(CurrentResolution);
    // Without a usable skin the previous autosave stays in place.
    if (!skin || skin->width() == 0 || skin->height() == 0) return;
    // InitDefaultSkin and CharacterStorage::AutoLoadCallBack read this same name, and
    // kWrittenFiles lists it for the cleanup; a change has to reach all of them.
    WritePicture(*skin, path / "autosave.png");
}

}  // namespace Main::View
