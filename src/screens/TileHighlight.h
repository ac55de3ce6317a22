#pragma once
// The frame on the model's tile that shows which pixel the pointer is over in the 2D texture
// view: a yellow square ring laid on the tile, a little in front of it, following the tile.

#include "engine/gfx/Color.h"

namespace Engine {
class Runtime;
class SceneObject;
}  // namespace Engine

namespace Main::View {

class Pixel;

class TileHighlight {
public:
    explicit TileHighlight(Engine::Runtime& runtime, Engine::Color color = {1.0f, 0.84f, 0.1f, 1.0f});
    // On that tile, or hidden for none (or a tile that is not shown).
    void Show(Pixel* tile);
    Pixel* tile() const { return current; }

private:
    Engine::SceneObject* mark = nullptr;
    Pixel* current = nullptr;
};

}  // namespace Main::View
