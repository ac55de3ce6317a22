#pragma once
// The darken, lighten and noise brushes: each tile a stroke reaches changes its lightness once
// per stroke, however long the pointer stays on it: one step darker, one step lighter, or by a
// small random amount. Transparent tiles stay transparent; alpha is kept.

#include <cstdint>
#include <random>
#include <unordered_set>

#include "core/StrokeTool.h"
#include "engine/gfx/Color.h"

namespace Main::Controller {

class ToneBrushController : public StrokeTool {
public:
    enum class Tone { Darken, Lighten, Noise };
    static constexpr float kLightnessStep = 0.08f;  // of HSL lightness, per pass
    static constexpr int kNoiseLevels = 6;          // noise: up to this many hundredths either way

    Tone tone = Tone::Darken;  // authored

    // The colour with its HSL lightness moved by `delta` (clamped to 0..1), hue, saturation and
    // alpha kept.
    static Engine::Color ShiftLightness(Engine::Color color, float delta);
    // The noise brush's lightness change for one tile: a multiple of 0.01 in
    // [-kNoiseLevels, kNoiseLevels] hundredths, drawn from `source`.
    static float NoiseDelta(std::minstd_rand& source);

protected:
    void Touch(View::Pixel& tile) override;
    void StrokeEnded() override;

private:
    std::unordered_set<const View::Pixel*> touched;  // in the current stroke
    std::minstd_rand source;
    bool seeded = false;  // for the current stroke
};

}  // namespace Main::Controller
