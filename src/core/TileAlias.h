#pragma once
// Stand-ins for tiles drawn a second time elsewhere (the elytra's mirrored wing): the copy of a
// tile points at the tile it shows, the copy of a body part at the part it shows, so that a hit
// on the copy paints the original and the mirror search sees the copy's place.

#include "engine/core/Component.h"

namespace Main::View {

class BodyPart;
class Pixel;

class TileAlias : public Engine::Component {
public:
    Pixel* original = nullptr;
};

class PartAlias : public Engine::Component {
public:
    BodyPart* original = nullptr;
};

}  // namespace Main::View
