// The offscreen capture of one camera: a framebuffer of the capture's size, drawn with the
// scene's batches and read back, the window's GL state left as it was.

#include <cstring>
#include <string>
#include <vector>

#include "engine/backend/GlRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/RenderList.h"

namespace Engine {

void GlRenderer::FreeCaptureTarget() {
    if (capture.framebuffer) glDeleteFramebuffers(1, &capture.framebuffer);
    if (capture.color) glDeleteRenderbuffers(1, &capture.color);
    if (capture.depth) glDeleteRenderbuffers(1, &capture.depth);
    // Zeroing the names and the size makes a second call do nothing and the next
    // PrepareCaptureTarget build anew.
    capture = {};
}

Result<void> GlRenderer::PrepareCaptureTarget(int width, int height) {
    // Captures of an unchanged size reuse the target; another size frees the old one first, so one
    // target exists at a time.
    if (capture.framebuffer && capture.width == width && capture.height == height) return {};
    FreeCaptureTarget();
    glGenFramebuffers(1, &capture.framebuffer);
    glGenRenderbuffers(1, &capture.color);
    glGenRenderbuffers(1, &capture.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, capture.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, capture.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, capture.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, capture.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, capture.depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    capture.width = width;
    capture.height = height;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // This also clears the size just recorded, so the next call tries again instead of taking
        // the incomplete target for a ready one.
        FreeCaptureTarget();
        return MakeError("offscreen picture of " + std::to_string(width) + "x" + std::to_string(height) +
                         " not supported (framebuffer status " + std::to_string(status) + ")");
    }
    return {};
}

Result<DecodedImage> GlRenderer::RenderCamera(Runtime& runtime, const Camera& camera, int width, int height) {
    // Whatever the window's frame has bound stays bound: the capture may run between frames or
    // in the middle of one.
    GLint drawFramebuffer = 0, readFramebuffer = 0, viewport[4] = {}, scissorBox[4] = {};
    // Draw and read bindings are saved separately because they can differ, while binding
    // GL_FRAMEBUFFER below replaces both.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    auto restore = [&] {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
        scissor ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
        depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        glBindVertexArray(0);
        glUseProgram(0);
    };
    // Preparing may already have bound another framebuffer, so the failure path has to restore
    // too.
    if (auto ready = PrepareCaptureTarget(width, height); !ready) {
        restore();
        return ready.error();
    }
    // Needed even after a successful prepare, which returns without binding anything when it
    // reuses the target.
    glBindFramebuffer(GL_FRAMEBUFFER, capture.framebuffer);
    if (RenderList* list = runtime.FindService<RenderList>()) {
        // The batches are brought up to date here because a capture between frames cannot count on
        // the window's render having done it.
        batcher.Update(*list);
        UploadBatches();
    }
    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour is weighted by source alpha, but alpha itself uses a factor of one so that coverage
    // builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where weighting it as well would give
    // 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ClearArea(0, 0, width, height, camera.backgroundColor);
    // The aspect ratio is the picture's, not the window's: 800 by 400 gives 2. The product takes
    // points from world to camera space first, then projects them.
    DrawBatches(camera.projectionMatrix(float(width) / float(height)) * camera.worldToCameraMatrix());
    glDisable(GL_SCISSOR_TEST);

    DecodedImage image;
    image.width = width;
    image.height = height;
    image.order = RowOrder::TopDown;
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> bottomUp(row * size_t(height));
    // Rows must be packed without gaps to match the buffer's size. With an alignment of 8, a row
    // of 3 pixels (12 bytes) would be padded to 16 and overrun it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        // OpenGL returns the bottom row first, so the rows are reversed: at height 3, output rows
        // 0, 1 and 2 come from read rows 2, 1 and 0.
        std::memcpy(image.rgba.data() + size_t(y) * row, bottomUp.data() + size_t(height - 1 - y) * row, row);
    }
    // Read before restore so that an error raised by the restoring calls is not blamed on the
    // capture; the state is put back whether or not there was one.
    GLenum error = glGetError();
    restore();
    if (error != GL_NO_ERROR) return MakeError("OpenGL error " + std::to_string(error) + " while capturing a camera");
    return image;
}

}  // namespace Engine
