#pragma once
// The brush settings the stroke tools share (size, mirror painting, strokes across face edges,
// the rectangle's fill, the noise seed) and the tiles one dab of the brush reaches.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/SceneElement.h"
#include "core/TileGeometry.h"
#include "engine/core/HandlerList.h"
#include "engine/core/WeakRef.h"

namespace Main::View {
class Pixel;
}

namespace Main::Controller {

class Brush : public SceneElement {
public:
    static constexpr std::array<int, 4> kSizes{1, 2, 3, 5};

    int size = 1;
    bool mirror = false;
    bool crossEdges = false;
    bool rectangleFilled = false;
    // Whether the eraser also fills the line between the tiles of two frames, as the pencil does;
    // off, it erases only the tiles the pointer stops on.
    bool eraserLines = false;
    // The noise brush's n-th stroke since the seed was set draws from a source seeded with
    // noiseSeed + n.
    std::uint32_t noiseSeed = 1;
    std::uint32_t noiseStrokes = 0;
    // The tile a stroke tool painted last, kept across strokes: a Shift+click draws from it.
    Engine::WeakRef<View::Pixel> lastPainted;

    // Raised when a setting changed (the options strip shows them).
    Engine::HandlerList<> changed;

    // The allowed size nearest to `value` (the smaller one on a tie).
    static int NearestSize(int value);
    void SetSize(int value);
    void BiggerSize();
    void SmallerSize();
    void ToggleMirror();
    void ToggleCrossEdges();
    void ToggleRectangleFilled();
    void ToggleEraserLines();
    void RestartNoise(std::uint32_t seed) {
        noiseSeed = seed;
        noiseStrokes = 0;
    }
    // The seed of the next noise stroke.
    std::uint32_t NextNoiseSeed() { return noiseSeed + noiseStrokes++; }

    // The tiles one dab at `centre` reaches, each once: the square of the brush's size (or the
    // centre alone without `square`), and with mirror painting on the mirror image of each.
    void Reach(View::Pixel& centre, std::vector<View::Pixel*>& out, bool square = true);
    // The stroke is over: the next one looks at the model afresh.
    void EndStroke() { mirrorMap.reset(); }

private:
    std::optional<MirrorMap> mirrorMap;  // of the model being stroked, made at its first dab
};

}  // namespace Main::Controller
