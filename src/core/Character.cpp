#include "core/Character.h"

#include "core/BodyPart.h"
#include "core/ColorGrid.h"
#include "core/TextureUtility.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileIo.h"
#include "engine/services/Platform.h"

namespace Main::View {

namespace {
constexpr std::size_t kMaxSkinFileBytes = 16u * 1024 * 1024;
}

void Character::Awake() {
    InitDefaultSkin();
    InitBodyParts();
    tryAutoLoad = false;
}

void Character::Update() {
    if (tryAutoLoad) return;
    AutoLoad();
    tryAutoLoad = true;
}

void Character::InitDefaultSkin() {
    skin = TextureUtility::LoadBuiltIn(runtime(), "Skins/empty");
    if (!skin) skin = std::make_shared<Engine::Texture>(64, 64);
    blankTexture = TextureUtility::LoadBuiltIn(runtime(), "Skins/blank");
    steveTexture = TextureUtility::LoadBuiltIn(runtime(), "Skins/steve");
    LoadSteveSkin();
}

void Character::InitBodyParts() { bodyParts = gameObject().GetComponentsInChildren<BodyPart>(true); }

void Character::LoadSteveSkin() {
    if (auto fresh = TextureUtility::LoadBuiltIn(runtime(), "Skins/steve")) steveTexture = fresh;
    Paint64x64TextureOnSkin(steveTexture);
    colorMaps = skin->GetPixels();
}

Engine::Color Character::GetColor(int x, int y) const { return ColorMapAt(colorMaps, skin ? skin->width() : 0, x, y); }

void Character::Paint64x64TextureOnSkin(const std::shared_ptr<Engine::Texture>& s) {
    if (!s || s->width() != 64 || s->height() != 64 || !skin) return;
    if (skin->width() != 64 || skin->height() != 64) skin = std::make_shared<Engine::Texture>(64, 64);
    for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 64; ++y) skin->SetPixel32(x, y, s->GetPixel32(x, y));
    }
}

void Character::AutoLoad() { AutoLoadCallBack(runtime().GetService<Engine::Platform>().persistentDataPath()); }

void Character::AutoLoadCallBack(const std::filesystem::path& path) {
    std::filesystem::path file = path / "autosave.png";
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(file, error)) {
        Engine::Log::Info("Can't find autosaved file.");
        return;
    }
    auto bytes = Engine::ReadFile(file, kMaxSkinFileBytes);
    auto scratch = TextureUtility::LoadBuiltIn(runtime(), "Skins/disk_tmp");
    if (!scratch) scratch = std::make_shared<Engine::Texture>();
    if (!bytes || !scratch->LoadImage(*bytes)) {
        Engine::Log::Error("cannot read {}", file.string());
        return;
    }
    Paint64x64TextureOnSkin(scratch);
    colorMaps = skin->GetPixels();
    for (BodyPart* face : bodyParts) {
        if (face && face->HasPixelsData()) face->RefreshSkinData();
    }
}

}  // namespace Main::View
