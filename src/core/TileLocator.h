#pragma once
// A model part made of tiles, found by its name: the automation script points at its tiles
// ("point-tile PART I J").

#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

class TileLocator {
public:
    virtual std::string_view partName() const = 0;
    // World-space centre of tile [i, j] (i across, j up from the bottom-left), if it exists.
    virtual std::optional<glm::vec3> TileWorldCenter(int i, int j) const = 0;

protected:
    ~TileLocator() = default;
};
