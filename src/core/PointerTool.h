#pragma once
// What the painting tools share: the widget test, the ray from the main camera through the
// pointer, and the tile it hits.

#include <optional>

#include "core/SceneElement.h"
#include "engine/core/Ray.h"

namespace Engine {
class Runtime;
}
namespace Main::View {
class Pixel;
}

namespace Main::Controller {

class RootController;

// The tile the ray hits first, when what it hits first is a tile; copies of hidden tiles are
// looked through, and a hit on a copy gives the tile it shows.
View::Pixel* TileHitBy(Engine::Runtime& runtime, const Engine::Ray& ray);

class PointerTool : public SceneElement {
public:
    RootController* root = nullptr;  // taken at start

    bool IsPointerOverUIObject() const;

protected:
    void Start() override;

    // The ray from the main camera through the pointer; none without a main camera.
    std::optional<Engine::Ray> PointerRay() const;
    // The tile the ray hits first, when what it hits first is a tile.
    View::Pixel* HitTile(const Engine::Ray& ray) const;
    // The tile under the pointer this frame, the one every tool acts on: on the model, or that of
    // the texel under the pointer in the flat texture view; null when a widget covers the pointer
    // or nothing paintable lies under it.
    View::Pixel* TileUnderPointer() const;
};

// The fill tool, the eraser and the dropper: each frame the button is held and the gate allows,
// act on the tile under the pointer.
class HeldTileTool : public PointerTool {
protected:
    void Update() override;
    virtual void Act(View::Pixel& tile) = 0;
};

}  // namespace Main::Controller
