#include "engine/backend/HeadlessBackend.h"

#include "engine/ui/EventSystem.h"

namespace Engine {

void HeadlessBackend::PumpEvents(Runtime& runtime) {
    // Only once, so that a test or script may resize the screen afterwards.
    if (sized) return;
    sized = true;
    runtime.screen() = Screen{options.width, options.height, 1.0f};
}

void HeadlessBackend::Render(Runtime& runtime) {
    if (EventSystem* events = runtime.FindService<EventSystem>()) events->UpdateLayout();
}

Result<DecodedImage> HeadlessBackend::CaptureFrame() {
    return MakeError("screenshots need the window (not --headless)");
}

}  // namespace Engine
