#pragma once
// The history of recent designs, so that no work is lost when a new design, an import or a
// reopened design replaces the one being edited: the last kKept designs, newest first, each a PNG
// in the import form of its layout (22x17 for a cape, the 64x32 picture for a cape in a 64x32
// picture and for an elytra, the 64x64 skin for a character skin) with its layout and the time it was set aside.
//
// Files in the data folder: "recent/recent.json" (the list) and "recent/design<N>.png". Every
// write is atomic and the list is written after the picture it names, so a crash leaves the old
// list or the new one, each naming pictures that are there. A damaged list is kept aside and a
// fresh one started.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/gfx/Texture.h"

namespace Engine {
class Runtime;
}
namespace Main::View {
class Cape;
class Character;
}

namespace Main::Storage {

struct RecentDesign {
    std::string file;       // "design<N>.png", in the history folder
    int layout = 0;         // CapeResolution, or kSkinLayout
    std::int64_t time = 0;  // seconds since 1970, UTC
};

class RecentDesigns {
public:
    static constexpr std::size_t kKept = 30;
    static constexpr const char* kFolder = "recent";
    static constexpr const char* kListFile = "recent.json";
    // The layout of a character skin (a 64x64 picture), beside the cape layouts.
    static constexpr int kSkinLayout = 100;

    explicit RecentDesigns(std::filesystem::path dataFolder);

    // THE entry point of every road that replaces the design being edited: sets the current
    // design aside (unless it is the newest entry already). Failures are logged; the road goes on.
    static void Remember(Engine::Runtime& runtime, View::Cape& cape);
    // The same for the character's skin.
    static void Remember(Engine::Runtime& runtime, const View::Character& character);

    // Newest first; an unreadable list reads as empty.
    std::vector<RecentDesign> List() const;
    // Adds the picture as the newest entry and drops the oldest beyond kKept. An entry equal to
    // the newest one (same layout and picture) is not added again.
    Engine::Result<void> Add(const Engine::Texture& picture, int layout, std::int64_t time);
    Engine::Result<std::shared_ptr<Engine::Texture>> Load(const RecentDesign& design) const;

    // The current design in the import form of its layout.
    static std::shared_ptr<Engine::Texture> PictureOf(View::Cape& cape, int layout);
    // The edited rectangle of a stored picture, for a preview.
    static std::shared_ptr<Engine::Texture> Preview(const Engine::Texture& picture, int layout);

    std::filesystem::path folder() const { return dataFolder / kFolder; }

private:
    struct Stored {
        std::int64_t next = 1;
        std::vector<RecentDesign> designs;
    };
    Stored Read() const;
    Engine::Result<void> Write(const Stored& stored) const;

    std::filesystem::path dataFolder;
};

}  // namespace Main::Storage
