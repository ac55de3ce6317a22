#pragma once
// The desktop backend: an SDL2 window with an OpenGL 3.3 core context, drawn by GlRenderer.
//
// Without a display (no X server or Wayland compositor, and SDL_VIDEODRIVER unset) it falls back
// on SDL's offscreen driver, which makes the context through EGL: the same pixels are drawn, just
// never shown, so screenshots and benchmarks run on machines without a screen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL_video.h>
#include <glm/vec2.hpp>

#include "engine/backend/Backend.h"
#include "engine/backend/GlFrameFences.h"
#include "engine/backend/GlRenderer.h"
#include "engine/backend/SdlEventTranslator.h"

namespace Engine {

class GuiBackend final : public Backend {
protected:
    void OnAttach(Runtime& runtime) override;

public:
    // Errors (no video at all, no OpenGL 3.3) come back with SDL's or GL's explanation.
    static Result<std::unique_ptr<GuiBackend>> Create(const BackendOptions& options);
    ~GuiBackend() override;
    GuiBackend(const GuiBackend&) = delete;
    GuiBackend& operator=(const GuiBackend&) = delete;

    bool headless() const override { return false; }
    void PumpEvents(Runtime& runtime) override;
    bool closeRequested() const override { return translator.closeRequested(); }
    void Render(Runtime& runtime) override;
    Result<DecodedImage> CaptureFrame() override;
    void Present() override;

    // Paths of the files dropped on the window since the last call. PumpEvents takes them to
    // answer an open file pick (DeliverDroppedFiles).
    std::vector<std::string> TakeDroppedFiles() { return translator.TakeDroppedFiles(); }
    // SDL's video driver: "x11", "wayland", "offscreen", ...
    std::string videoDriver() const;
    glm::ivec2 drawableSize() const;
    const GlRenderer& renderer() const { return *gl; }
    const GlFrameFences& frameFences() const { return fences; }
    // For what the app does with its window beyond this interface (title, icon, size).
    SDL_Window* nativeWindow() const { return window; }

private:
    enum class Stage { Video, Window, Context };
    struct Failure {
        Stage stage;
        Error error;
    };

    GuiBackend() = default;
    // Fills failure and returns false when a step fails.
    bool Open(const BackendOptions& options, Failure& failure);
    void Close();
    void MakeCurrent();
    void UpdateScreen(Runtime& runtime);
    void Pace();

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    bool textInput = false;
    std::unique_ptr<GlRenderer> gl;
    GlFrameFences fences;  // bounds the frames queued when the swap does not wait
    SdlEventTranslator translator;
    std::vector<InputEvent> pending;
    std::vector<InputEvent> heldBack;
    bool frameDrawn = false;
    glm::ivec2 frameSize{0};
    bool paceFrames = false;  // vsync asked for: about 60 frames a second at most
    bool swapWaits = false;   // the swap interval was accepted
    uint64_t lastPresent = 0;
};

}  // namespace Engine
