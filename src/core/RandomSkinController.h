#pragma once
// Random player names for the random online skin: the built-in list "skins_list" (one name a
// line, empty lines kept) shuffled once when the controller starts, then handed out in turn,
// starting over when used up.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/SceneElement.h"

namespace Main::Controller {

class RandomSkinController : public SceneElement {
public:
    std::vector<std::string> skinNames;
    int index = 0;
    // Wired by the scene design: a fixed seed makes the order repeatable; none: a new order each start.
    std::optional<std::uint32_t> seed;

    std::vector<std::string> Randomize(const std::vector<std::string>& names);
    std::string next();
    // The names of a list text, shuffled into skinNames; index back to 0.
    void ShuffleList(std::string_view listText);
    void Seed(std::uint32_t value) { random.seed(value); }
    // A uniform integer in [0, bound).
    int RandomBelow(int bound);

    static std::vector<std::string> SplitLines(std::string_view text);

protected:
    void Start() override;

private:
    std::mt19937 random{std::random_device{}()};
};

}  // namespace Main::Controller
