#pragma once
// The new-skin screen. While it is open the painting tools are blocked; its choices are built
// with the skin screens.

#include "core/SceneElement.h"

namespace Main::View {

class NewCharacterCanvas : public SceneElement {};

}  // namespace Main::View
