#pragma once
// The ready-made designs: built-in 64x32 cape-and-elytra pictures "cape/<n>", loaded once and
// kept, and the gallery copy of one of them under the running number "LastSavedIndex".

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Result.h"
#include "engine/gfx/Texture.h"

namespace Engine {
class Runtime;
}

namespace Main {

class CapeCollection {
public:
    static constexpr const char* kAlbum = "Quillet2217";

    // Design `number`, point-sampled; null when there is no such picture (told once in the log).
    std::shared_ptr<Engine::Texture> Design(Engine::Runtime& runtime, int number);

    // The design's name from "cape/names" ("<number> <name>" a line); empty when it has none.
    std::string Name(Engine::Runtime& runtime, int number);
    // The number of a design loaded here, or -1.
    int NumberOf(const Engine::Texture* design) const;

    // The counter shared with the editor's gallery exports.
    static int LastSavedIndex(Engine::Runtime& runtime);
    static void SetLastSavedIndex(Engine::Runtime& runtime, int value);

    // The whole picture, unchanged, as "Skin<index>.png" in the album of 22x17 capes.
    static Engine::Result<std::filesystem::path> SaveToGallery(Engine::Runtime& runtime, const Engine::Texture& design,
                                                               int index);

private:
    std::unordered_map<int, std::shared_ptr<Engine::Texture>> designs;  // a missing one is kept as null
    std::unordered_map<int, std::string> names;
    bool namesRead = false;
};

}  // namespace Main
