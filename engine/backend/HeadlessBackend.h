#pragma once
// A backend without a window: the screen has the options' size, there are no platform events and
// nothing is drawn. The UI layout still runs each frame so widgets have the rectangles they would
// have in the window.

#include <utility>

#include "engine/backend/Backend.h"

namespace Engine {

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(BackendOptions options = {}) : options(std::move(options)) {}

    bool headless() const override { return true; }
    void PumpEvents(Runtime& runtime) override;
    bool closeRequested() const override { return false; }
    void Render(Runtime& runtime) override;
    Result<DecodedImage> CaptureFrame() override;
    void Present() override {}

private:
    BackendOptions options;
    bool sized = false;
};

}  // namespace Engine
