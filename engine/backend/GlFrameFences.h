#pragma once
// Keeps the driver from queueing frames without end. A swap that does not wait for the display
// (vsync off, a software rasteriser, SDL's offscreen driver) returns as soon as the frame is
// queued, so the loop can record frames faster than they are drawn, and every queued frame holds
// its commands and buffer copies in the driver: memory then grows with the frames drawn. A fence
// after each frame, waited on before the frame two later starts, keeps at most two in flight.
//
// Needs the GL context current for every call, destruction included.

#include <array>
#include <cstddef>

#include <epoxy/gl.h>

namespace Engine {

class GlFrameFences {
public:
    static constexpr size_t kFramesInFlight = 2;

    GlFrameFences() = default;
    ~GlFrameFences() { Reset(); }
    GlFrameFences(const GlFrameFences&) = delete;
    GlFrameFences& operator=(const GlFrameFences&) = delete;

    // Before drawing a frame: waits until the frame kFramesInFlight back has been drawn.
    void BeginFrame();
    // After the frame's swap: marks where its commands end.
    void EndFrame();
    // Forgets every fence without waiting.
    void Reset();

    // Frames marked and not yet waited for (at most kFramesInFlight).
    size_t inFlight() const;

private:
    void Retire(GLsync& fence);

    std::array<GLsync, kFramesInFlight> fences{};
    size_t next = 0;  // the slot of the frame being drawn
};

}  // namespace Engine
