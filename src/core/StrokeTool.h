#pragma once
// What the pencil, the eraser and the tone brushes share: while the button is held, each frame
// the tile under the pointer and the straight line of tiles from the one painted before it are
// dabbed with the brush (its size, mirror painting, edges). A release ends the stroke. A press
// with Shift held starts with the line from the last tile painted by any stroke.

#include <vector>

#include "core/PointerTool.h"

namespace Main::Controller {

class Brush;

class StrokeTool : public PointerTool {
public:
    View::Pixel* lastPixelPainted = nullptr;  // in the current stroke; none outside one
    Brush* brush = nullptr;                   // taken at start; none: single tiles

    // Dabs the line from lastPixelPainted (when on the same body part) and then `pixel`.
    void SmartPaint(View::Pixel& pixel);

protected:
    void Start() override;
    void Update() override;
    // Leaving the tool mid-stroke ends the stroke, as a release does.
    void OnDisable() override { EndStroke(); }
    // One tile a dab reaches.
    virtual void Touch(View::Pixel& tile) = 0;
    // Whether the tiles between two frames' tiles are dabbed too (a Shift+click line always is).
    virtual bool FillsLines() const { return true; }
    virtual void StrokeEnded() {}

private:
    std::vector<View::Pixel*> reach;  // scratch of Dab
    bool shiftLine = false;           // this dab ends a Shift+click line

    void Dab(View::Pixel& centre);
    void EndStroke();
};

}  // namespace Main::Controller
