#pragma once
// The region a flood fill paints: the tiles reachable from a start tile through 4-connected
// neighbours whose colour lies within a tolerance of the start tile's colour. Neighbours are the
// tiles beside each other on one face and, when asked, the tiles of the other faces of the same
// box that touch across a shared edge, found from where the tiles stand in the model.

#include <vector>

#include "engine/gfx/Color.h"

namespace Main::View {
class Pixel;
}

namespace Main::Controller {

// How far apart two colours are, 0 (the same) to 1: the largest difference of the four channels.
// A fully transparent colour shows no red, green or blue, so against one only alpha counts: two
// transparent tiles are the same colour.
float ColorDistance(Engine::Color a, Engine::Color b);

// Whether `candidate` is within `tolerance` (0 to 1) of `seed`; tolerance 0 asks for the same
// colour.
bool WithinTolerance(Engine::Color seed, Engine::Color candidate, float tolerance);

// The tiles a flood fill from `start` paints, `start` first; each tile once.
std::vector<View::Pixel*> FloodRegion(View::Pixel& start, float tolerance, bool acrossFaces);

}  // namespace Main::Controller
