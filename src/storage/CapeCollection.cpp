#include "storage/CapeCollection.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Resources.h"
#include "engine/services/GallerySaver.h"
#include "engine/services/Platform.h"

namespace Main {

namespace {
constexpr const char* kLastSavedIndexKey = "LastSavedIndex";
}

std::shared_ptr<Engine::Texture> CapeCollection::Design(Engine::Runtime& runtime, int number) {
    if (number < 0) return nullptr;
    if (auto known = designs.find(number); known != designs.end()) return known->second;
    std::shared_ptr<Engine::Texture> design;
    auto loaded = runtime.GetService<Engine::Platform>().resources().LoadTexture("cape/" + std::to_string(number));
    if (loaded) {
        design = std::make_shared<Engine::Texture>(std::move(*loaded));
        design->filterMode = Engine::FilterMode::Point;
    } else {
        Engine::Log::Info("no collection design {}: {}", number, loaded.error().message);
    }
    designs.emplace(number, design);
    return design;
}

int CapeCollection::LastSavedIndex(Engine::Runtime& runtime) {
    return runtime.GetService<Engine::Platform>().prefs().GetClampedInt(kLastSavedIndexKey, 0);
}

void CapeCollection::SetLastSavedIndex(Engine::Runtime& runtime, int value) {
    runtime.GetService<Engine::Platform>().StorePref(kLastSavedIndexKey, value);
}

Engine::Result<std::filesystem::path> CapeCollection::SaveToGallery(Engine::Runtime& runtime,
                                                                    const Engine::Texture& design, int index) {
    return runtime.GetService<Engine::GallerySaver>().SaveImageToGallery(design, kAlbum,
                                                                         "Skin" + std::to_string(index));
}

}  // namespace Main
