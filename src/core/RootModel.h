#pragma once
// The model registry. It holds nothing: the models live in the view registry.

#include "core/SceneElement.h"

namespace Main::Model {

class RootModel : public SceneElement {};

}  // namespace Main::Model
