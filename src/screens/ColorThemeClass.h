#pragma once
// One background theme: the material the backdrop behind the model takes.

#include <memory>

#include "engine/gfx/Material.h"

class ColorThemeClass {
public:
    std::shared_ptr<Engine::Material> GridMaterial;
};
