#pragma once
// Which tile shows each texel of the texture being edited, and where the faces lie on its net: the
// flat texture view reads the tiles through it and paints through it.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace Main::View {

class BodyPart;
class Pixel;

class TexelMap {
public:
    struct Face {
        BodyPart* part = nullptr;
        int x = 0, y = 0, width = 0, height = 0;  // texture coordinates, bottom-left origin
        std::string label;                        // "front", or with the part "head front"
    };

    // The faces' tiles over a width x height texture; `withPart` puts the part's name in the
    // labels (the skin, whose faces belong to many boxes).
    void Build(const std::vector<BodyPart*>& parts, int width, int height, bool withPart);

    int width() const { return texWidth; }
    int height() const { return texHeight; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < texWidth && y < texHeight; }
    // The tile showing texel (x, y); null outside every face or before the face has its tiles
    // (a map built before then is built again).
    Pixel* TileAt(int x, int y) const {
        return Contains(x, y) ? tileOfTexel[size_t(y) * size_t(texWidth) + size_t(x)] : nullptr;
    }
    // Whether a face covers the texel (with or without its tiles built).
    bool Covered(int x, int y) const { return FaceIndexAt(x, y) >= 0; }
    const Face* FaceAt(int x, int y) const;
    // The texel a tile shows, when it is a tile of these faces.
    std::optional<glm::ivec2> TexelOf(const Pixel& tile) const;
    const std::vector<Face>& faces() const { return faceList; }
    // How many faces had their tiles when the map was built: a map built too early is rebuilt.
    int facesWithTiles() const { return withTiles; }

    // "cape.front" -> "front"; with the part, "head.front" -> "head front", "leftArmCloth.top" ->
    // "left arm outer top", "rightArmSlim.back" -> "right arm back".
    static std::string FaceLabel(std::string_view partName, bool withPart);

private:
    int FaceIndexAt(int x, int y) const;

    int texWidth = 0;
    int texHeight = 0;
    std::vector<Face> faceList;
    std::vector<int> faceOfTexel;  // per texel, row by row from the bottom: index into faceList or -1
    std::vector<Pixel*> tileOfTexel;  // the same, the tile (null before its face has tiles)
    std::unordered_map<const BodyPart*, size_t> indexOfPart;
    int withTiles = 0;
};

}  // namespace Main::View
