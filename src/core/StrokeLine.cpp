/*
 * Turns the index differences between two tiles into equal fractional steps along the longer
 * direction and rounds each step to a whole tile.
 */
#include "core/StrokeLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/BodyPart.h"
#include "core/Pixel.h"
#include "engine/core/Log.h"

namespace Main::Controller {

// Works from the floor, so negatives follow the same rule: 2.5 gives 2, 3.5 gives 4, -1.5 gives
// -2.
int RoundHalfToEven(float value) {
    float whole = std::floor(value);
    float fraction = value - whole;
    if (fraction > 0.5f) return int(whole) + 1;
    if (fraction < 0.5f) return int(whole);
    int lower = int(whole);
    return lower % 2 == 0 ? lower : lower + 1;
}

void ForEachLineTile(const View::Pixel& last, const View::Pixel& pixel,
                     const std::function<void(View::Pixel&)>& visit) {
    // The same tile would give zero steps and a division by zero below.
    if (&last == &pixel || !last.parent || last.parent != pixel.parent) return;
    int di = pixel.i - last.i;
    int dj = pixel.j - last.j;
    int steps = std::max(std::abs(di), std::abs(dj));
    float stepI = float(di) / float(steps);
    float stepJ = float(dj) / float(steps);
    // From (0,0) to (4,2) there are 4 steps and stepJ is 0.5: the j offsets 0, 0.5, 1, 1.5 round
    // to 0, 0, 1, 2.
    for (int s = 0; s < steps; ++s) {
        int ri = RoundHalfToEven(stepI * float(s));
        int rj = RoundHalfToEven(stepJ * float(s));
        if (View::Pixel* step = pixel.parent->GetPixel(last.i + ri, last.j + rj)) {
            visit(*step);
            continue;
        }
        Engine::Log::Info("Old Pixel: {},{}", last.i, last.j);
        Engine::Log::Info("New Pixel: {},{}", pixel.i, pixel.j);
        Engine::Log::Info("Steps Count: {}", steps);
        Engine::Log::Info("Step I: {}", stepI);
        Engine::Log::Info("Step J: {}", stepJ);
        Engine::Log::Info("Error at: {}, {}", ri, rj);
    }
}

}  // namespace Main::Controller
