#pragma once
// A model whose colour map body parts read their tiles' colours from: the cape and elytra model,
// or the character.

#include "engine/gfx/Color.h"

namespace Main::View {

class SkinModel {
public:
    // Texture pixel (x, y) of the model's colour map; transparent black outside it.
    virtual Engine::Color GetColor(int x, int y) const = 0;
    // False while the model has no colour map yet (a restore still loading).
    virtual bool HasColorMap() const = 0;

protected:
    ~SkinModel() = default;
};

}  // namespace Main::View
