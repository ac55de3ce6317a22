/*
 * Brings catalogue capes, picked cape pictures and picked elytra pictures into the live cape
 * model, sorting the picked ones by exact pixel size. Catalogue and picked pictures raise
 * designReplacing before the load, since its listeners need the old design while the tiles still
 * show it. The layout in use is recorded through the model's last mode, whereas the catalogue
 * choice goes to the settings store. With no cape set, the model calls are skipped.
 */
#include "core/CapeController.h"

#include "core/Cape.h"
#include "engine/core/SingleInstance.h"
#include "core/TextureUtility.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Platform.h"

using Main::View::CapeResolution;

namespace {
constexpr const char* kCurrentCapInt = "currentCapInt";

bool HasSize(const std::shared_ptr<Engine::Texture>& texture, int width, int height) {
    return TextureUtility::HasSize(texture, width, height);
}
}  // namespace

CapeController* CapeController::Instance(Engine::Runtime& runtime) {
    return Engine::SingleInstance<CapeController>::Get(runtime);
}

void CapeController::Awake() {
    Engine::SingleInstance<CapeController>::Claim(runtime(), this);
}

int CapeController::currentCapInt() const {
    return runtime().GetService<Engine::Platform>().prefs().GetClampedInt(kCurrentCapInt, 0);
}

void CapeController::SetCurrentCapInt(int value) {
    runtime().GetService<Engine::Platform>().StorePref(kCurrentCapInt, value);
}

// Pages count from 1 and hold 8 slots, so slot 2 of page 3 gives 2 + 3 * 8 - 8 = 18. An index
// outside the catalogue returns before anything is stored and leaves the catalogue open.
void CapeController::ChangeCapTexture(int imageIndex) {
    Engine::Log::Error("currentCapInt : {}", imageIndex);
    // In 64 bits: a script may pass any int as the slot.
    std::int64_t index = std::int64_t{imageIndex} + std::int64_t{pageNum} * 8 - 8;
    // A slot past the end of the catalogue (the last page repeats its last picture) does nothing.
    if (index < 0 || index >= std::int64_t(capeTextures.size())) return;
    // The choice is stored even when no cape is set to show it.
    SetCurrentCapInt(int(index));
    if (currentcap) {
        currentcap->designReplacing.Raise();
        currentcap->LoadCapeSkinFromGallery(capeTextures[size_t(index)]);
        currentcap->TempLoadCape();
    }
    if (onlineCapCatalogue) onlineCapCatalogue->SetActive(false);
}

void CapeController::ChangePickCapeTexture(const std::shared_ptr<Engine::Texture>& pickedTexture2D) {
    if (!currentcap) return;
    Main::View::Cape& cape = *currentcap;
    if (HasSize(pickedTexture2D, 22, 17) || HasSize(pickedTexture2D, 64, 32) || HasSize(pickedTexture2D, 512, 256)) {
        cape.designReplacing.Raise();
    }
    // Each size has its own loader, as the cape fills a 22x17 picture but is only a rectangle
    // within a 64x32 one.
    if (HasSize(pickedTexture2D, 22, 17)) {
        cape.SetLastMode(int(CapeResolution::C2217));
        cape.RefreshModels();
        cape.capeTexture2217 = pickedTexture2D;
        cape.LoadCapeSkinFromGallery(pickedTexture2D);
        cape.SetHeaderText("cape 22x17");
    } else if (HasSize(pickedTexture2D, 64, 32)) {
        cape.SetLastMode(int(CapeResolution::C6432));
        cape.RefreshModels();
        cape.capeTexture6432 = pickedTexture2D;
        cape.LoadCapeSkinFromGallery6432(pickedTexture2D);
        cape.SetHeaderText("cape 64x32");
    } else if (HasSize(pickedTexture2D, 512, 256)) {
        cape.SetLastMode(int(CapeResolution::C512256));
        Engine::Log::Error("Not supported yet");
    }
    // Runs whichever branch was taken, also when no size matched.
    cape.TempLoadCape();
}

void CapeController::ChangePickElytraTexture(const std::shared_ptr<Engine::Texture>& pickedTexture2D) {
    if (!currentcap) return;
    Main::View::Cape& cape = *currentcap;
    if (pickedTexture2D) cape.designReplacing.Raise();
    cape.SetLastMode(int(CapeResolution::Elytra6432));
    cape.elytraTexture6432 = pickedTexture2D;
    cape.RefreshModels();
    // Only a 64x32 picture is loaded; the mode and elytraTexture6432 have been set by now whatever
    // the size.
    if (HasSize(pickedTexture2D, 64, 32)) {
        cape.CurrentResolution = CapeResolution::Elytra6432;
        cape.LoadElytraWithTexture(pickedTexture2D);
    }
}

// Loads the model's default cape; the index stored by ChangeCapTexture is not read here, and
// designReplacing is not raised.
void CapeController::SetLastSelectedCapeSkin() {
    if (!currentcap) return;
    currentcap->LoadDefaultCapeSkin();
    currentcap->TempLoadCape();
}
