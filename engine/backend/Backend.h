#pragma once
// What the app's frame loop drives: a window with a GL renderer, or nothing at all (headless runs,
// tests, automation). The loop wires PumpEvents into the runtime's inputHook and Render into its
// renderHook, then calls Present after each Step.

#include <string>

#include "engine/core/Result.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/ImageCodec.h"

namespace Engine {

struct BackendOptions {
    int width = 1280, height = 720;  // window size in window units (headless: pixels)
    std::string title = "Dorvane";
    bool vsync = true;
    bool resizable = true;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool headless() const = 0;
    // Called at the frame's input step (the runtime's inputHook): moves the platform's events
    // since the last call into runtime.GetService<Input>() and keeps runtime.screen() equal to
    // the drawable size (and dpiScale).
    virtual void PumpEvents(Runtime& runtime) = 0;
    // The user asked to close the window (or SDL_QUIT arrived).
    virtual bool closeRequested() const = 0;
    // The frame's render step (the runtime's renderHook): draws the scene and the UI.
    virtual void Render(Runtime& runtime) = 0;
    // The pixels of the frame drawn by the last Render, top row first, RGBA8 (for screenshots).
    // Valid between Render and Present. Error for a backend that draws nothing.
    virtual Result<DecodedImage> CaptureFrame() = 0;
    // Shows the frame drawn (swap buffers; vsync waits here).
    virtual void Present() = 0;

    // Points the runtime's input and render hooks at this backend (it must outlive them).
    void Attach(Runtime& runtime) {
        runtime.inputHook = [this, &runtime] { PumpEvents(runtime); };
        runtime.renderHook = [this, &runtime] { Render(runtime); };
        OnAttach(runtime);
    }

protected:
    // Where a backend hands the runtime's platform services what it offers (browser, clipboard).
    virtual void OnAttach(Runtime&) {}
};

}  // namespace Engine
