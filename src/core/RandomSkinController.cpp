/*
 * Deals out names from a shuffled list. Start loads the text, splits it into lines and shuffles
 * them; next then walks the result with a wrapping index.
 */
#include "core/RandomSkinController.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Platform.h"

namespace Main::Controller {

void RandomSkinController::Start() {
    // Seeding has to come before the shuffle, which draws from the same generator.
    if (seed) Seed(*seed);
    auto list = runtime().GetService<Engine::Platform>().resources().LoadText("skins_list");
    if (!list) {
        Engine::Log::Error("no player names for random skins: {}", list.error().message);
        ShuffleList("");
        return;
    }
    ShuffleList(*list);
}

// There is always one piece more than there are line feeds: "a\nb\n" gives "a", "b" and an empty
// string, and an empty text gives one empty string.
std::vector<std::string> RandomSkinController::SplitLines(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t feed = text.find('\n', start);
        if (feed == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, feed - start));
        start = feed + 1;
    }
}

void RandomSkinController::ShuffleList(std::string_view listText) {
    skinNames = Randomize(SplitLines(listText));
    index = 0;
}

// The bound must be at least 1, since the distribution needs a range that is not empty; Randomize
// ensures this by stopping at an empty pool.
int RandomSkinController::RandomBelow(int bound) {
    return std::uniform_int_distribution<int>(0, bound - 1)(random);
}

// Draws from a shrinking copy, so each entry comes out exactly once and repeated names stay
// repeated.
std::vector<std::string> RandomSkinController::Randomize(const std::vector<std::string>& names) {
    std::vector<std::string> pool = names;
    std::vector<std::string> result;
    result.reserve(pool.size());
    while (!pool.empty()) {
        int at = RandomBelow(int(pool.size()));
        result.push_back(std::move(pool[std::size_t(at)]));
        pool.erase(pool.begin() + at);
    }
    return result;
}

std::string RandomSkinController::next() {
    if (skinNames.empty()) return "";
    // The index is a public field, so a value out of range starts over instead of reading past the
    // list.
    if (index < 0 || index >= int(skinNames.size())) index = 0;
    std::string name = skinNames[std::size_t(index)];
    index = (index + 1) % int(skinNames.size());
    return name;
}

}  // namespace Main::Controller
