/*
 * Builds a part's grid of Pixel tiles and copies a model's colours onto it. Start chooses the
 * model, creates the tiles and then colours them, in that order, because a refresh does nothing
 * while the grid is empty. Later reads and single-tile changes go through GetPixel, which checks
 * the indices, while PainAllPixels walks the whole grid.
 */
#include "core/BodyPart.h"

#include "core/Cape.h"
#include "core/Pixel.h"
#include "core/RootView.h"
#include "core/Scene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Main::View {

void BodyPart::Start() {
    // An assigned model wins over the scene's cape. With neither, character stays null and the
    // refresh below returns early.
    if (model) {
        character = model;
    } else if (Scene* root = scene(); root && root->view) {
        character = root->view->cape;
    }
    InitPixels();
    if (itemindex == 1) {
        RefreshElytraData();
    } else if (itemindex == 0) {
        RefreshSkinData();
    }
}

void BodyPart::InitPixels() {
    // An early return leaves the grid empty, so HasPixelsData stays false and lookups yield null.
    if (!pixelTemplate || width <= 0 || height <= 0) return;
    pixels.assign(size_t(width), std::vector<Pixel*>(size_t(height), nullptr));
    Engine::Transform& self = transform();
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            Pixel& tile = runtime().Instantiate(pixelTemplate, self);
            Engine::Transform& t = tile.transform();
            t.SetParent(&self, false);
            // The index times the step places the tile: [3, 2] sits at local (0.6, 0.4, 0).
            t.SetLocalPosition({kTileStep * float(i), kTileStep * float(j), 0.0f});
            t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            t.SetLocalScale({kTileStep, kTileStep, 1.0f});
            tile.i = i;
            tile.j = j;
            tile.parent = this;
            tile.isClothing = isClothing;
            pixels[size_t(i)][size_t(j)] = &tile;
        }
    }
}

void BodyPart::RefreshSkinData() {
    if (!character || !character->HasColorMap() || !HasPixelsData()) return;
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            Pixel* tile = pixels[size_t(i)][size_t(j)];
            if (!tile) continue;
            // With skinX 4, the tiles of column 2 read texture column 6.
            Engine::Color c = character->GetColor(skinX + i, skinY + j);
            tile->ChangeColor(c);
            // Unlike the painting methods, a refresh also sets the tile's default colour.
            tile->SetDefaultColor(c);
        }
    }
}

void BodyPart::RefreshElytraData() {
    Engine::Log::Info("RefreshElytraData");
    RefreshSkinData();
}

void BodyPart::PainAllPixels(Engine::Color color) {
    for (auto& column : pixels) {
        for (Pixel* tile : column) {
            if (tile) tile->ChangeColor(color);
        }
    }
}

Pixel* BodyPart::GetPixel(int i, int j) const {
    // Width and height are authored and can be positive before any tile exists, so the range check
    // alone does not protect the lookup.
    if (i < 0 || j < 0 || i >= width || j >= height || !HasPixelsData()) return nullptr;
    return pixels[size_t(i)][size_t(j)];
}

void BodyPart::SetPixelColor(int i, int j, Engine::Color color) {
    if (Pixel* tile = GetPixel(i, j)) tile->ChangeColor(color);
}

std::optional<glm::vec3> BodyPart::TileWorldCenter(int i, int j) const {
    const Pixel* tile = GetPixel(i, j);
    if (!tile) return std::nullopt;
    return tile->transform().position();
}

Engine::Color BodyPart::GetPixelColor(int i, int j) const {
    const Pixel* tile = GetPixel(i, j);
    return tile ? tile->GetColor() : Engine::Color::Clear();
}

}  // namespace Main::View
