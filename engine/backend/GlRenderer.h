#pragma once
// Draws a runtime's frame with OpenGL 3.3 core (and nothing outside OpenGL ES 3.0): the scene as
// each enabled camera sees it, lower depth first, then the UI over the whole drawable.
//
// Scene: the SceneBatcher's batches, one draw call per batch and camera, depth tested (LEQUAL),
// straight-alpha blended; fragments with alpha below 1/255 are discarded so an erased tile neither
// shows nor hides what is behind it. No face culling: tiles are seen from both sides.
// UI: the UiBatcher's runs over an orthographic projection of the drawable, no depth test.
//
// Needs its GL context current for every call, destruction included.

#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "engine/backend/GlTextureCache.h"
#include "engine/backend/GlyphAtlas.h"
#include "engine/backend/SceneBatcher.h"
#include "engine/backend/UiBatcher.h"
#include "engine/core/Result.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/ImageCodec.h"

#include <glm/mat4x4.hpp>

namespace Engine {

class Camera;
class Runtime;

class GlRenderer {
public:
    // What the last frame cost, for tests and benchmarks.
    struct FrameStats {
        int drawCalls = 0;
        int sceneBatches = 0;
        int uiRuns = 0;
        size_t sceneBytesUploaded = 0;  // tile vertex and index data
        size_t uiBytesUploaded = 0;     // UI vertices and glyph page rows
        size_t textureBytesUploaded = 0;
        size_t textureRegionUploads = 0;  // uploads of a changed block only
    };

    // Compiles the shaders; errors (with the info log) come back as values.
    static Result<std::unique_ptr<GlRenderer>> Create();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws into the whole drawable of width x height pixels.
    void Render(Runtime& runtime, int width, int height);

    // The scene as `camera` sees it, drawn into an offscreen picture of width x height (the
    // camera's background, no UI), read back top row first. The GL state of the window's frame
    // (framebuffer, viewport, scissor) is left as it was.
    Result<DecodedImage> RenderCamera(Runtime& runtime, const Camera& camera, int width, int height);

    const FrameStats& lastFrame() const { return stats; }
    const SceneBatcher& sceneBatcher() const { return batcher; }
    const GlyphAtlas& glyphAtlas() const { return atlas; }
    // GL textures held for Textures still alive.
    size_t cachedTextures() const { return textures.size(); }

private:
    struct Program {
        GLuint name = 0;
        GLint viewProjection = -1;
        GLint color = -1;
        GLint shading = -1;
        GLint screen = -1;
    };
    struct BatchBuffers {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
    };

    GlRenderer() = default;
    Result<void> Init();
    void UploadBatches();
    void DrawScene(Runtime& runtime, int width, int height);
    void DrawCamera(const Camera& camera);
    void DrawBatches(const glm::mat4& viewProjection);
    Result<void> PrepareCaptureTarget(int width, int height);
    void FreeCaptureTarget();
    void DrawUi(Runtime& runtime, int width, int height);
    void ClearArea(int x, int y, int width, int height, Color color);

    struct CaptureTarget {
        GLuint framebuffer = 0;
        GLuint color = 0;
        GLuint depth = 0;
        int width = 0;
        int height = 0;
    };

    Program scene;
    CaptureTarget capture;
    Program ui;
    std::vector<BatchBuffers> batchBuffers;
    GLuint uiVao = 0;
    GLuint uiVertices = 0;
    size_t uiCapacity = 0;  // bytes
    GLuint whiteTexture = 0;
    GLuint atlasTexture = 0;
    Color defaultBackground;

    SceneBatcher batcher;
    UiBatcher uiBatcher;
    GlyphAtlas atlas;
    GlTextureCache textures;
    std::vector<Camera*> cameras;  // this frame's, by depth
    FrameStats stats;
};

}  // namespace Engine
