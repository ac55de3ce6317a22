/*
 * Keeps a short history of designs on disk as PNG files plus a JSON list that names them. Remember
 * turns the current cape or skin into a picture and passes it to Add, which reads the list, writes
 * the picture and then writes the list back. List and Load go the other way, from the list to an
 * entry and from an entry to a texture. No list is held in memory: each operation that needs it
 * reads it from disk again, so the files are the only shared state.
 */
#include "storage/RecentDesigns.h"

#include <chrono>
#include <regex>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/Cape.h"
#include "core/Character.h"
#include "core/CapeResolution.h"
#include "core/ColorGrid.h"
#include "core/TextureUtility.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/ImageLoader.h"
#include "engine/services/Platform.h"

namespace Main::Storage {

namespace fs = std::filesystem;
using Main::View::CapeResolution;

namespace {

// Upper limits for reading: 1u << 20 is 1,048,576 bytes (1 MiB) for the list, and a picture may
// take four times that.
constexpr std::size_t kMaxListBytes = 1u << 20;
constexpr std::size_t kMaxPictureBytes = 4u << 20;

// A name from the list must stay inside the history folder.
bool PlainName(const std::string& name) {
    // The whole name must match, so a separator or ".." cannot appear: "design12.png" passes,
    // "../design12.png" does not.
    static const std::regex pattern("design[0-9]{1,15}\\.png");
    return std::regex_match(name, pattern);
}

struct Corner {
    int x, y;
};
// Where the edited rectangle lies in the 64x32 import picture of a layout.
std::optional<Corner> CornerIn64x32(int layout) {
    if (layout == int(CapeResolution::C6432)) return Corner{0, 15};
    if (layout == int(CapeResolution::Elytra6432)) return Corner{22, 10};
    return std::nullopt;
}

// Gives the caller pixels of its own, so later drawing does not reach the source texture.
std::shared_ptr<Engine::Texture> CopyOf(const Engine::Texture& texture) {
    auto copy = std::make_shared<Engine::Texture>(texture.width(), texture.height());
    (void)copy->SetPixels32(texture.GetPixels32());
    copy->Apply();
    return copy;
}

}  // namespace

RecentDesigns::RecentDesigns(fs::path dataFolder) : dataFolder(std::move(dataFolder)) {}

namespace {

// Adds the picture, stamped now, to the history of the data folder; a failure is logged naming `what`.
void AddNow(const fs::path& data, const Engine::Texture& picture, int layout, const char* what) {
    auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    // The object holds only the folder, so a fresh one for each call works from what the list on
    // disk says.
    if (auto added = RecentDesigns(data).Add(picture, layout, now.count()); !added) {
        Engine::Log::Error("cannot keep {} in the recent designs: {}", what, added.error().message);
    }
}

}  // namespace

void RecentDesigns::Remember(Engine::Runtime& runtime, View::Cape& cape) {
    const fs::path& data = runtime.GetService<Engine::Platform>().persistentDataPath();
    // Without a data folder there is nowhere to keep a history, so the call ends without a log
    // entry.
    if (data.empty()) return;
    int layout = cape.LastMode();
    if (auto picture = PictureOf(cape, layout)) AddNow(data, *picture, layout, "the design");
}

void RecentDesigns::Remember(Engine::Runtime& runtime, const View::Character& character) {
    const fs::path& data = runtime.GetService<Engine::Platform>().persistentDataPath();
    if (data.empty()) return;
    View::ColorGrid grid = character.CurrentPixelColors();
    if (grid.width <= 0 || grid.height <= 0) return;
    Engine::Texture picture(grid.width, grid.height);
    View::PaintGrid(grid, picture);
    AddNow(data, picture, kSkinLayout, "the skin");
}

// Paints the tiles into a picture of the grid's size and, for the two layouts that have a corner,
// lays it into a 64x32 picture there; other layouts get the painted grid itself. Null means the
// cape has no usable grid, which Remember takes as nothing to keep.
std::shared_ptr<Engine::Texture> RecentDesigns::PictureOf(View::Cape& cape, int layout) {
    // What the tiles show, read without touching the model's own texture or colour map.
    std::optional<View::ColorGrid> grid = cape.CurrentPixelColors(cape.CurrentResolution);
    if (!grid || grid->width <= 0 || grid->height <= 0) return nullptr;
    Engine::Texture skin(grid->width, grid->height);
    View::PaintGrid(*grid, skin);
    auto corner = CornerIn64x32(layout);
    if (!corner) return CopyOf(skin);
    const auto& holder = layout == int(CapeResolution::C6432) ? cape.capeTexture6432 : cape.elytraTexture6432;
    // A 64x32 holder is copied so that what surrounds the edited rectangle is kept and the model's
    // texture stays as it is; without one the design goes onto a new picture.
    auto picture = TextureUtility::HasSize(holder, 64, 32) ? CopyOf(*holder) : std::make_shared<Engine::Texture>(64, 32);
    View::Cape::OverrideTextureWithSubtexture(picture.get(), &skin, {float(corner->x), float(corner->y)});
    picture->Apply();
    return picture;
}

// Reverses the placement made by PictureOf: the cut starts at (0, 15) for C6432 and at (22, 10)
// for Elytra6432. A picture of another layout or size is copied whole, as is one that the cut
// fails on.
std::shared_ptr<Engine::Texture> RecentDesigns::Preview(const Engine::Texture& picture, int layout) {
    auto corner = CornerIn64x32(layout);
    if (!corner || picture.width() != 64 || picture.height() != 32) return CopyOf(picture);
    // A corner exists only for two CapeResolution values, so the cast cannot meet kSkinLayout
    // here.
    auto rect = View::EditedRect(CapeResolution(layout));
    auto cut = TextureUtility::GetSubTexture(&picture, {float(corner->x), float(corner->y)},
                                             {float(rect.width), float(rect.height)});
    return cut ? cut : CopyOf(picture);
}

RecentDesigns::Stored RecentDesigns::Read() const {
    Stored stored;
    fs::path list = folder() / kListFile;
    std::error_code error;
    // A missing list is no damage: it gives an empty history with the numbering at 1.
    if (!fs::exists(list, error)) return stored;
    auto text = Engine::ReadTextFile(list, kMaxListBytes);
    // Parsing without exceptions yields a discarded value for bad text, and a failed read yields
    // null. Neither is an object, so both count as damaged below.
    nlohmann::json json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!json.is_object() || !json.contains("designs") || !json["designs"].is_array()) {
        Engine::Log::Error("the recent designs list {} is damaged", list.string());
        // Moved out of the way now, because the next Write would replace it.
        if (auto aside = Engine::SetFileAside(list); aside) Engine::Log::Error("kept as {}", aside->string());
        return stored;
    }
    // Raised to at least 1, since a negative number would give a name such as "design-3.png",
    // which PlainName refuses.
    if (json.contains("next") && json["next"].is_number_integer()) stored.next = std::max<std::int64_t>(1, json["next"]);
    // A bad entry is skipped and the others are still read. A missing or non-integer layout or
    // time keeps its default of 0, but an integer layout that is neither 0 to 3 nor 100 drops the
    // entry.
    for (const auto& entry : json["designs"]) {
        if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) continue;
        RecentDesign design;
        design.file = entry["file"].get<std::string>();
        if (!PlainName(design.file)) continue;
        if (entry.contains("layout") && entry["layout"].is_number_integer()) design.layout = entry["layout"];
        if ((design.layout < 0 || design.layout > 3) && design.layout != kSkinLayout) continue;
        if (entry.contains("time") && entry["time"].is_number_integer()) design.time = entry["time"];
        stored.designs.push_back(design);
        if (stored.designs.size() == kKept) break;
    }
    return stored;
}

Engine::Result<void> RecentDesigns::Write(const Stored& stored) const {
    nlohmann::json designs = nlohmann::json::array();
    for (const RecentDesign& design : stored.designs) {
        designs.push_back({{"file", design.file}, {"layout", design.layout}, {"time", design.time}});
    }
    nlohmann::json json = {{"next", stored.next}, {"designs", designs}};
    return Engine::WriteFileAtomic(folder() / kListFile, json.dump(1));
}

std::vector<RecentDesign> RecentDesigns::List() const { return Read().designs; }

Engine::Result<void> RecentDesigns::Add(const Engine::Texture& picture, int layout, std::int64_t time) {
    // Encoded before anything else, since the bytes serve both the comparison and the file, and a
    // failure here leaves the disk untouched.
    auto png = picture.EncodeToPNG();
    if (!png) return png.error();
    Stored stored = Read();
    // Only the newest entry is compared, byte for byte: adding A, A keeps one entry, while A, B, A
    // keeps three. If its file cannot be read, the picture counts as new.
    if (!stored.designs.empty() && stored.designs.front().layout == layout) {
        auto newest = Engine::ReadFile(folder() / stored.designs.front().file, kMaxPictureBytes);
        if (newest && *newest == *png) return {};
    }
    std::error_code error;
    fs::create_directories(folder(), error);
    if (error) return Engine::MakeError("cannot create " + folder().string() + ": " + error.message());
    RecentDesign design{"design" + std::to_string(stored.next) + ".png", layout, time};
    if (auto written = Engine::WriteFileAtomic(folder() / design.file, *png); !written) return written;
    // The number is saved with the list and not derived from the entries, so dropping a design
    // does not free its name for the next one.
    ++stored.next;
    stored.designs.insert(stored.designs.begin(), design);
    std::vector<RecentDesign> dropped;
    // With 30 kept, a 31st entry pushes out the one at the back, which is the oldest. Its file is
    // only noted here, because the list on disk still names it.
    while (stored.designs.size() > kKept) {
        dropped.push_back(stored.designs.back());
        stored.designs.pop_back();
    }
    if (auto written = Write(stored); !written) {
        // The list on disk does not name the new picture, so its file is taken away again.
        fs::remove(folder() / design.file, error);
        return written;
    }
    // Only once the list no longer names them.
    for (const RecentDesign& old : dropped) fs::remove(folder() / old.file, error);
    return {};
}

Engine::Result<std::shared_ptr<Engine::Texture>> RecentDesigns::Load(const RecentDesign& design) const {
    // Checked here as well as in Read, since a caller can pass an entry that did not come from
    // List.
    if (!PlainName(design.file)) return Engine::MakeError("not a recent design: " + design.file);
    auto decoded = Engine::ImageLoader::Decode(folder() / design.file, kMaxPictureBytes);
    if (!decoded) return decoded.error();
    return Engine::ImageLoader::ToTexture(*decoded);
}

}  // namespace Main::Storage
