#include "engine/backend/GlFrameFences.h"

#include <algorithm>

namespace Engine {

namespace {

// A frame that takes longer than this is not waited for further: a hung or lost driver must not
// hang the app too, and one more frame queued costs little.
constexpr GLuint64 kMaxWait = 1'000'000'000;  // nanoseconds

}  // namespace

void GlFrameFences::BeginFrame() { Retire(fences[next]); }

void GlFrameFences::EndFrame() {
    // A frame presented without BeginFrame (nothing drawn) still takes its turn.
    Retire(fences[next]);
    fences[next] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    next = (next + 1) % kFramesInFlight;
}

void GlFrameFences::Reset() {
    for (GLsync& fence : fences) {
        if (fence) glDeleteSync(fence);
        fence = nullptr;
    }
    next = 0;
}

size_t GlFrameFences::inFlight() const {
    return size_t(std::count_if(fences.begin(), fences.end(), [](GLsync fence) { return fence != nullptr; }));
}

void GlFrameFences::Retire(GLsync& fence) {
    if (!fence) return;
    // The flush makes sure the fence itself reaches the driver, or the wait could never end.
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kMaxWait);
    glDeleteSync(fence);
    fence = nullptr;
}

}  // namespace Engine
