/*
 * Loads the built-in designs and their names on first request and answers later requests from
 * memory. Design() fills the map that NumberOf() searches, so only designs already asked for have
 * a number. The saved counter and the gallery copy are static and do not touch that memory.
 */
#include "storage/CapeCollection.h"

#include <charconv>
#include <sstream>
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
    // A null entry is a hit as well, so a missing picture is neither looked up nor logged again.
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

std::string CapeCollection::Name(Engine::Runtime& runtime, int number) {
    if (!namesRead) {
        // Set before the read, so a failed read is not tried again and every name stays empty.
        namesRead = true;
        auto text = runtime.GetService<Engine::Platform>().resources().LoadText("cape/names");
        if (!text) {
            Engine::Log::Info("the collection's names are missing: {}", text.error().message);
        } else {
            std::istringstream lines(*text);
            std::string line;
            while (std::getline(lines, line)) {
                int key = 0;
                auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), key);
                // The line \"12 Red Fox\" gives key 12 and name \"Red Fox\". Lines without a
                // leading number, or with anything but a space after it, are skipped; the end is
                // tested before `*end` is read. When a number occurs twice, the later line wins.
                if (error != std::errc() || end == line.data() + line.size() || *end != ' ') continue;
                names[key] = std::string(end + 1);
            }
        }
    }
    auto known = names.find(number);
    return known == names.end() ? std::string() : known->second;
}

int CapeCollection::NumberOf(const Engine::Texture* design) const {
    // Needed because missing designs are kept as null: a null argument would otherwise match one
    // of them.
    if (!design) return -1;
    for (const auto& [number, texture] : designs) {
        // Compares addresses, not pixels, so a copy of a design is not recognised. The map keeps
        // its textures alive, so their addresses stay theirs.
        if (texture.get() == design) return number;
    }
    return -1;
}

int CapeCollection::LastSavedIndex(Engine::Runtime& runtime) {
    return runtime.GetService<Engine::Platform>().prefs().GetClampedInt(kLastSavedIndexKey, 0);
}

void CapeCollection::SetLastSavedIndex(Engine::Runtime& runtime, int value) {
    runtime.GetService<Engine::Platform>().StorePref(kLastSavedIndexKey, value);
}

Engine::Result<std::filesystem::path> CapeCollection::SaveToGallery(Engine::Runtime& runtime,
                                                                    const Engine::Texture& design, int index) {
    // Uses the index as given; stepping the counter is left to the caller.
    return runtime.GetService<Engine::GallerySaver>().SaveImageToGallery(design, kAlbum,
                                                                         "Skin" + std::to_string(index));
}

}  // namespace Main
