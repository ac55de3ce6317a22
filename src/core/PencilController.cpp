#include "core/PencilController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/BodyPart.h"
#include "core/ColorController.h"
#include "core/Pixel.h"
#include "core/RootController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace Main::Controller {

int RoundHalfToEven(float value) {
    float whole = std::floor(value);
    float fraction = value - whole;
    if (fraction > 0.5f) return int(whole) + 1;
    if (fraction < 0.5f) return int(whole);
    int lower = int(whole);
    return lower % 2 == 0 ? lower : lower + 1;
}

void PencilController::Start() {
    PointerTool::Start();
    if (root) color = root->color;
}

void PencilController::Update() {
    const Engine::WorldInput input = runtime().GetService<Engine::Input>().world();
    // Any release ends the stroke, also one over a widget: otherwise the next press would draw a
    // line from a tile painted before it.
    if (runtime().GetService<Engine::Input>().GetMouseButtonUp(0)) {
        lastPixelPainted = nullptr;
        return;
    }
    if (input.GetMouseButton(0) && root && root->AllowAction()) {
        if (View::Pixel* tile = TileUnderPointer()) SmartPaint(*tile);
    }
}

void PencilController::SmartPaint(View::Pixel& pixel) {
    Engine::Color paint = color ? color->currentColor : Engine::Color::White();
    View::Pixel* last = lastPixelPainted;
    if (last && last != &pixel && last->parent && last->parent == pixel.parent) {
        int di = pixel.i - last->i;
        int dj = pixel.j - last->j;
        int steps = std::max(std::abs(di), std::abs(dj));
        float stepI = float(di) / float(steps);
        float stepJ = float(dj) / float(steps);
        for (int s = 0; s < steps; ++s) {
            int ri = RoundHalfToEven(stepI * float(s));
            int rj = RoundHalfToEven(stepJ * float(s));
            if (View::Pixel* step = pixel.parent->GetPixel(last->i + ri, last->j + rj)) {
                step->ChangeColor(paint);
                continue;
            }
            Engine::Log::Info("Old Pixel: {},{}", last->i, last->j);
            Engine::Log::Info("New Pixel: {},{}", pixel.i, pixel.j);
            Engine::Log::Info("Steps Count: {}", steps);
            Engine::Log::Info("Step I: {}", stepI);
            Engine::Log::Info("Step J: {}", stepJ);
            Engine::Log::Info("Error at: {}, {}", ri, rj);
        }
    }
    pixel.ChangeColor(paint);
    lastPixelPainted = &pixel;
}

}  // namespace Main::Controller
