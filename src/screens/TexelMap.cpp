/*
 * Maps skin texels to the body faces and tiles that cover them, and tiles back to texels. Build
 * lays every part's rectangle into flat row-by-row arrays; the lookups then read those arrays
 * without searching the parts. The map keeps pointers to the parts it was given, so it has to be
 * built again before use once they are replaced.
 */
#include "screens/TexelMap.h"

#include <cctype>

#include "core/BodyPart.h"
#include "core/Pixel.h"

namespace Main::View {

void TexelMap::Build(const std::vector<BodyPart*>& parts, int width, int height, bool withPart) {
    // A negative size becomes 0, which leaves the arrays empty.
    texWidth = std::max(0, width);
    texHeight = std::max(0, height);
    faceList.clear();
    indexOfPart.clear();
    withTiles = 0;
    faceOfTexel.assign(size_t(texWidth) * size_t(texHeight), -1);
    tileOfTexel.assign(faceOfTexel.size(), nullptr);
    for (BodyPart* part : parts) {
        if (!part) continue;
        Face face{part, part->skinX, part->skinY, part->width, part->height, FaceLabel(part->name, withPart)};
        int index = int(faceList.size());
        indexOfPart[part] = faceList.size();
        faceList.push_back(std::move(face));
        if (part->HasPixelsData()) ++withTiles;
        for (int i = 0; i < part->width; ++i) {
            for (int j = 0; j < part->height; ++j) {
                int x = part->skinX + i, y = part->skinY + j;
                // The nets never overlap; were they to, the first face would keep the texel.
                size_t at = size_t(y) * size_t(texWidth) + size_t(x);
                // Contains has to come first: for a texel outside the texture, the index computed
                // above is meaningless. The part of a face that hangs over the edge is left out.
                if (Contains(x, y) && faceOfTexel[at] < 0) {
                    faceOfTexel[at] = index;
                    tileOfTexel[at] = part->GetPixel(i, j);
                }
            }
        }
    }
}

int TexelMap::FaceIndexAt(int x, int y) const {
    if (!Contains(x, y)) return -1;
    return faceOfTexel[size_t(y) * size_t(texWidth) + size_t(x)];
}

const TexelMap::Face* TexelMap::FaceAt(int x, int y) const {
    int index = FaceIndexAt(x, y);
    return index < 0 ? nullptr : &faceList[size_t(index)];
}

std::optional<glm::ivec2> TexelMap::TexelOf(const Pixel& tile) const {
    auto found = indexOfPart.find(tile.parent);
    if (found == indexOfPart.end()) return std::nullopt;
    const Face& face = faceList[found->second];
    glm::ivec2 texel{face.x + tile.i, face.y + tile.j};
    // The texel must also belong to this face in the map, so the answer agrees with FaceAt; a tile
    // whose texel went to an earlier face gets none.
    if (!Contains(texel.x, texel.y) || FaceIndexAt(texel.x, texel.y) != int(found->second)) return std::nullopt;
    return texel;
}

// Splits at the last dot and turns the part name into words. With withPart,
// "leftArmClothSlim.front" loses Slim, then Cloth, which marks it as outer, and gives "left arm
// outer front"; without withPart it gives "front". A name with no dot is returned whole.
std::string TexelMap::FaceLabel(std::string_view partName, bool withPart) {
    size_t dot = partName.rfind('.');
    std::string face(dot == std::string_view::npos ? partName : partName.substr(dot + 1));
    if (!withPart || dot == std::string_view::npos) return face;
    std::string part(partName.substr(0, dot));
    bool outer = false;
    for (std::string_view suffix : {std::string_view("Slim"), std::string_view("Cloth")}) {
        // The strict comparison keeps a part named just like a suffix from being cut to nothing.
        if (part.size() > suffix.size() && part.ends_with(suffix)) {
            outer = outer || suffix == "Cloth";
            part.resize(part.size() - suffix.size());
        }
    }
    std::string words;
    for (char c : part) {
        if (std::isupper(static_cast<unsigned char>(c))) {
            words += ' ';
            words += char(std::tolower(static_cast<unsigned char>(c)));
        } else {
            words += c;
        }
    }
    return words + (outer ? " outer " : " ") + face;
}

}  // namespace Main::View
