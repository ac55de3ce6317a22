#pragma once
// The straight line of tiles between two tiles of one body part, as the stroke tools draw it
// between the tiles hit in two successive frames (and a Shift+click from the last painted one).

#include <functional>

namespace Main::View {
class Pixel;
}

namespace Main::Controller {

// Nearest integer, a value exactly halfway going to the even neighbour.
int RoundHalfToEven(float value);

// Visits the tiles from `from` up to, not including, `to` along the line between them (from
// included, repeated when the two are the same part's neighbours). Nothing when the two differ
// in part or are the same tile. A step whose tile is missing is logged and skipped.
void ForEachLineTile(const View::Pixel& from, const View::Pixel& to, const std::function<void(View::Pixel&)>& visit);

}  // namespace Main::Controller
