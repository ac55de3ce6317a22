#pragma once
// The real editor drawn in an offscreen window (no display needed): frames are stepped, drawn and
// read back, and pixels sampled in screen coordinates with the origin at the bottom-left.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <glm/vec2.hpp>

#include "EditorFixture.h"
#include "engine/backend/GuiBackend.h"
#include "engine/gfx/ImageCodec.h"

struct Rgb {
    int r, g, b;
};

inline int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

inline Rgb ToRgb(Engine::Color color) {
    Engine::Color32 c = color.ToColor32();
    return {c.r, c.g, c.b};
}

class EditorWindow {
public:
    // Opens the window and builds the editor in it, then runs `frames` frames; an error when there
    // is no GL context (the caller skips).
    Engine::Result<void> Open(int width = 1280, int height = 720, int frames = 3) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Engine::BackendOptions options;
        options.vsync = false;
        options.width = width;
        options.height = height;
        auto created = Engine::GuiBackend::Create(options);
        if (!created) return Engine::MakeError("no GL context: " + created.error().message);
        backend = std::move(*created);
        backend->Attach(editor.runtime);
        editor.Build(frames);
        return {};
    }

    // One frame, drawn and read back into `frame`.
    void Frame() {
        editor.runtime.Step(EditorFixture::kFrame);
        auto captured = backend->CaptureFrame();
        ASSERT_TRUE(captured.ok()) << captured.error().message;
        frame = std::move(*captured);
        backend->Present();
    }

    static Rgb PixelOf(const Engine::DecodedImage& image, glm::vec2 p) {
        int x = int(p.x), y = image.height - 1 - int(p.y);
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
            ADD_FAILURE() << "outside the frame: " << p.x << "," << p.y;
            return {-999, -999, -999};
        }
        const uint8_t* px = image.rgba.data() + (size_t(y) * size_t(image.width) + size_t(x)) * 4;
        return {px[0], px[1], px[2]};
    }
    Rgb At(glm::vec2 p) const { return PixelOf(frame, p); }

    std::unique_ptr<Engine::GuiBackend> backend;
    EditorFixture editor;
    Engine::DecodedImage frame;
};
