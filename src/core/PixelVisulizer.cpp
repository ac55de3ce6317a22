/*
 * Builds a grid of cells under a fresh parent object, colours them from a texture and tears them
 * down again. Pixelreference links the steps: creation fills it, colouring walks it, and
 * destruction empties it together with Parent.
 */
#include "core/PixelVisulizer.h"

#include "engine/core/Runtime.h"
#include "engine/gfx/MeshRenderer.h"

void PixelVisulizer::CreateGrid() {
    // The halves are whole-number divisions: with cellSize 1, five columns run from -2 to 2, but
    // four run from -2 to 1.
    offset = {cellSize * float(-(gridSizeX / 2)), cellSize * float(-(gridSizeY / 2)), 0.0f};
    Engine::SceneObject& parentObject = runtime().CreateObject("PixelGridParent");
    Parent = &parentObject.transform();
    // Negative sizes count as zero. The slots start null, which colouring skips, so a grid without
    // a template is harmless.
    Pixelreference.assign(size_t(std::max(gridSizeX, 0)),
                          std::vector<Engine::SceneObject*>(size_t(std::max(gridSizeY, 0))));
    if (!CellTemplate) return;
    for (int i = 0; i < gridSizeX; ++i) {
        for (int j = 0; j < gridSizeY; ++j) {
            Engine::SceneObject& cell = runtime().Instantiate(CellTemplate, *Parent);
            cell.transform().SetPosition({cellSize * float(i) + offset.x, cellSize * float(j) + offset.y, offset.z});
            cell.transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            Pixelreference[size_t(i)][size_t(j)] = &cell;
        }
    }
}

void PixelVisulizer::ApplyTextureOnGrid() {
    if (!capeTexture) return;
    for (int i = 0; i < int(Pixelreference.size()); ++i) {
        for (int j = 0; j < int(Pixelreference[size_t(i)].size()); ++j) {
            Engine::SceneObject* cell = Pixelreference[size_t(i)][size_t(j)];
            auto* renderer = cell ? cell->GetComponent<Engine::MeshRenderer>() : nullptr;
            if (!renderer) continue;
            Engine::Color c = capeTexture->GetPixel(i, j);
            // Only an alpha of exactly 0 turns white; a faint texel keeps its own colour and
            // alpha.
            renderer->MakeMaterialUnique().color = c.a == 0.0f ? Engine::Color::White() : c;
        }
    }
}

void PixelVisulizer::DestoyGrid() {
    if (!Parent) return;
    runtime().Destroy(Parent->gameObject());
    Parent = nullptr;
    Pixelreference.clear();
}
