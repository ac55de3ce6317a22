#pragma once
// A flat rectangle of tiles mirroring a rectangle of a texture: tile [i, j] shows texture pixel
// (skinX + i, skinY + j). Tiles run along the part's local x (columns) and y (rows) at steps of
// 0.2; the visible side faces the part's local -z.

#include <functional>
#include <string>
#include <vector>

#include "core/TileLocator.h"
#include "core/SceneElement.h"
#include "engine/gfx/Color.h"

namespace Engine {
class Transform;
}

namespace Main::View {

class Pixel;
class SkinModel;

// The tile template: builds one tile under the parent and returns its Pixel.
using PixelTemplate = std::function<Pixel&(Engine::Transform& parent)>;

class BodyPart : public SceneElement, public TileLocator {
public:
    static constexpr float kTileStep = 0.2f;

    // Authored.
    int itemindex = -1;  // colouring at start: 0 cape data, 1 elytra data, other none
    int width = 0;
    int height = 0;
    int skinX = 0;
    int skinY = 0;
    PixelTemplate pixelTemplate;
    bool isClothing = false;
    // The model this part belongs to when it is not the cape model (the character's faces).
    SkinModel* model = nullptr;
    // The name scripts and the state dump use ("cape.front", "head.front", ...).
    std::string name;
    std::string modelName;  // "cape", "elytra" or "character"

    // Set at start: the model the tiles read their colours from.
    SkinModel* character = nullptr;
    // pixels[i][j]; empty until the part has built its tiles.
    std::vector<std::vector<Pixel*>> pixels;

    void InitPixels();
    void RefreshSkinData();
    void RefreshElytraData();
    bool HasPixelsData() const { return !pixels.empty(); }
    void PainAllPixels(Engine::Color color);
    void SetPixelColor(int i, int j, Engine::Color color);
    // The indices must lie within width and height and the tiles must exist; null otherwise.
    Pixel* GetPixel(int i, int j) const;
    Engine::Color GetPixelColor(int i, int j) const;

    std::string_view partName() const override { return name; }
    std::optional<glm::vec3> TileWorldCenter(int i, int j) const override;

protected:
    void Start() override;
};

}  // namespace Main::View
