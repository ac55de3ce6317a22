/*
 * Draws a frame with OpenGL from the runtime's RenderList and EventSystem services. Create returns
 * a renderer once Init has built the shader programs, the two fixed textures and the UI vertex
 * array. Render then runs DrawScene, which brings the GPU buffers up to date in UploadBatches and
 * draws the batches camera by camera, and after it DrawUi, which paints over the result. The steps
 * lean on GL state left by one another, and DrawBatches needs batchBuffers to match the batcher's
 * batches index by index. What the work costs is added up in stats, which Render resets first.
 */
#include "engine/backend/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/RenderList.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

namespace {

// For OpenGL ES 3.0 this header becomes "#version 300 es\nprecision mediump float;\n"; the bodies
// use nothing outside ES 3.0 (uv varyings are highp so that glyph texels stay exact).
constexpr const char* kHeader = "#version 330 core\n";

// The attribute locations must match the Attribute calls in UploadBatches, and the varyings must
// match kSceneFragment by name and type, or the program does not link.
constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out highp vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Shading as Material::Shade: 0 vertex colour x colour, 1 texel x colour, 2 colour alone, 3 grid
// lines: anti-aliased lines about 1.5 pixels wide on the uv's whole numbers, their width measured
// on screen (fwidth), so they stay whole and even at any angle and distance.
constexpr const char* kSceneFragment = R"(
in vec4 vColor;
in highp vec2 vUv;
uniform vec4 uColor;
uniform int uShading;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 color;
    if (uShading == 0) {
        color = vColor * uColor;
    } else if (uShading == 1) {
        color = texture(uTexture, vUv) * vColor * uColor;
    } else if (uShading == 3) {
        vec2 perPixel = max(fwidth(vUv), vec2(1e-6));
        vec2 away = abs(fract(vUv + 0.5) - 0.5) / perPixel;
        float coverage = clamp(1.25 - min(away.x, away.y), 0.0, 1.0);
        color = vec4(uColor.rgb, uColor.a * coverage);
    } else {
        color = uColor;
    }
    if (color.a < 1.0 / 255.0) discard;
    fragColor = color;
}
)";

// Positions are in pixels from the bottom left corner. Dividing by uScreen and mapping 0..1 to
// -1..1 gives clip space: on a drawable 800 wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aCoverage;
uniform vec2 uScreen;
out highp vec2 vUv;
out vec4 vColor;
out float vCoverage;
void main() {
    vUv = aUv;
    vColor = aColor;
    vCoverage = aCoverage;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Images take the texel of the run's texture; glyphs take white with the page's coverage as alpha.
constexpr const char* kUiFragment = R"(
in highp vec2 vUv;
in vec4 vColor;
in float vCoverage;
uniform sampler2D uImage;
uniform sampler2D uGlyphs;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 glyph = vec4(1.0, 1.0, 1.0, texture(uGlyphs, vUv).r);
    vec4 color = mix(texture(uImage, vUv), glyph, vCoverage) * vColor;
    if (color.a < 1.0 / 255.0) discard;
    fragColor = color;
}
)";

// Serves shaders and programs alike; the flag picks the GL query, since the two kinds of object
// have separate ones.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL may report length 0 when there is no log; one byte at least keeps the buffer valid to
    // write to.
    std::string log(size_t(std::max(length, 1)), '\0');
    GLsizei written = 0;
    if (program) {
        glGetProgramInfoLog(object, GLsizei(log.size()), &written, log.data());
    } else {
        glGetShaderInfoLog(object, GLsizei(log.size()), &written, log.data());
    }
    // The reported length counts the closing null character, the written count does not, so this
    // trims it off.
    log.resize(size_t(written));
    return log;
}

// Joins kHeader and the body as two source strings, because the #version line has to come before
// any other code. The caller owns the returned shader; on failure it is deleted here and the log
// goes into both Log and the error.
Result<GLuint> Compile(GLenum stage, const char* body, const char* name) {
    GLuint shader = glCreateShader(stage);
    const char* sources[2] = {kHeader, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        Log::Error("{} shader does not compile: {}", name, log);
        return MakeError(std::string(name) + " shader does not compile: " + log);
    }
    return shader;
}

// Compiles both stages and links them. Each way out deletes the shaders made so far, so the caller
// only ever has a finished program to own.
Result<GLuint> Link(const char* vertexBody, const char* fragmentBody, const char* name) {
    auto vertex = Compile(GL_VERTEX_SHADER, vertexBody, name);
    if (!vertex) return vertex.error();
    auto fragment = Compile(GL_FRAGMENT_SHADER, fragmentBody, name);
    if (!fragment) {
        glDeleteShader(*vertex);
        return fragment.error();
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, *vertex);
    glAttachShader(program, *fragment);
    glLinkProgram(program);
    // A shader attached to a program is only marked for deletion and goes away with the program,
    // so this is right whether or not the link worked.
    glDeleteShader(*vertex);
    glDeleteShader(*fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = InfoLog(program, true);
        glDeleteProgram(program);
        Log::Error("{} shaders do not link: {}", name, log);
        return MakeError(std::string(name) + " shaders do not link: " + log);
    }
    return program;
}

// Describes one attribute of the buffer now bound to GL_ARRAY_BUFFER and stores it in the bound
// vertex array, so both must be bound before the call. The offset is in bytes from the start of a
// vertex; GL takes it as a pointer for historical reasons.
void Attribute(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, normalized, stride, reinterpret_cast<const void*>(offset));
}

// Gives the number that kSceneFragment tests in uShading; the two have to change together. No
// material counts as plain vertex colour. DrawBatches also relies on 1 and 3 coming only from a
// real material.
int Shading(const Material* material) {
    if (!material) return 0;
    switch (material->shading) {
        case Material::Shading::VertexColor:
            return 0;
        case Material::Shading::Textured:
            return 1;
        case Material::Shading::Color:
            return 2;
        case Material::Shading::GridLines:
            return 3;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new one is not handled.
    return 0;
}

}  // namespace

Result<std::unique_ptr<GlRenderer>> GlRenderer::Create() {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    // On failure the unique_ptr destroys the half-built renderer, whose destructor skips the names
    // still 0.
    if (auto ready = renderer->Init(); !ready) return ready.error();
    return renderer;
}

// Makes the GL objects that last as long as the renderer. Batch buffers are not among them:
// UploadBatches creates those as batches appear.
Result<void> GlRenderer::Init() {
    // Before anything can fail, so that the destructor frees whatever was made.
    defaultBackground = Camera().backgroundColor;

    auto sceneProgram = Link(kSceneVertex, kSceneFragment, "scene");
    if (!sceneProgram) return sceneProgram.error();
    scene.name = *sceneProgram;
    scene.viewProjection = glGetUniformLocation(scene.name, "uViewProjection");
    scene.color = glGetUniformLocation(scene.name, "uColor");
    scene.shading = glGetUniformLocation(scene.name, "uShading");
    // glUniform sets values in the program in use, so it must be bound first. The sampler's
    // texture unit stays stored in the program, which is why it is set just once.
    glUseProgram(scene.name);
    glUniform1i(glGetUniformLocation(scene.name, "uTexture"), 0);

    auto uiProgram = Link(kUiVertex, kUiFragment, "UI");
    if (!uiProgram) return uiProgram.error();
    ui.name = *uiProgram;
    ui.screen = glGetUniformLocation(ui.name, "uScreen");
    glUseProgram(ui.name);
    // Image on unit 0 and glyph page on unit 1, the units DrawUi binds them to.
    glUniform1i(glGetUniformLocation(ui.name, "uImage"), 0);
    glUniform1i(glGetUniformLocation(ui.name, "uGlyphs"), 1);
    glUseProgram(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // One white pixel stands in wherever there is no texture: multiplying by it leaves the colour
    // unchanged, and it reads the same at any uv.
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Glyphs land on whole pixels at their raster size, so nearest sampling keeps them exact.
    glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    // Reserves storage without filling it; DrawUi sends the rows the atlas marks as dirty. One
    // byte per pixel, read by the shader as .r.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVertices);
    // The vertex array remembers the buffer's name, not its storage, so DrawUi can reallocate
    // uiVertices later without describing the attributes again.
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices);
    using V = UiBatcher::Vertex;
    Attribute(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), offsetof(V, position));
    Attribute(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), offsetof(V, uv));
    // Colour is four bytes, normalised so that 255 reaches the shader as 1.0.
    Attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), offsetof(V, color));
    Attribute(3, 1, GL_FLOAT, GL_FALSE, sizeof(V), offsetof(V, coverage));
    glBindVertexArray(0);

    // GL keeps an error flag until it is read, so one check at the end covers the calls above.
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        return MakeError("OpenGL error " + std::to_string(error) + " while setting up the renderer");
    }
    return {};
}

// The textures member deletes its own GL names after this body has run, so the context has to stay
// current until the whole object is gone.
GlRenderer::~GlRenderer() {
    for (BatchBuffers& buffers : batchBuffers) {
        glDeleteVertexArrays(1, &buffers.vao);
        glDeleteBuffers(1, &buffers.vertices);
        glDeleteBuffers(1, &buffers.indices);
    }
    if (uiVao) glDeleteVertexArrays(1, &uiVao);
    if (uiVertices) glDeleteBuffers(1, &uiVertices);
    if (whiteTexture) glDeleteTextures(1, &whiteTexture);
    if (atlasTexture) glDeleteTextures(1, &atlasTexture);
    if (scene.name) glDeleteProgram(scene.name);
    if (ui.name) glDeleteProgram(ui.name);
    FreeCaptureTarget();
}

// The scene goes first because the UI is blended over it without a depth test. Sweep runs before
// any drawing, so GL copies of textures freed since the last frame are gone before new ones are
// made.
void GlRenderer::Render(Runtime& runtime, int width, int height) {
    stats = {};
    textures.Sweep();
    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Straight alpha for colour; alpha accumulates coverage so a read-back frame stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawScene(runtime, width, height);
    DrawUi(runtime, width, height);
    glBindVertexArray(0);
    glUseProgram(0);
    // Read last, as both the scene and the UI upload textures through Get; taking the counts also
    // sets them back to zero for the next frame.
    stats.textureBytesUploaded = textures.TakeUploadedBytes();
    stats.textureRegionUploads = textures.TakeRegionUploads();
}

// glClear ignores the viewport but obeys the scissor, which is how the clear is limited to the
// rectangle. The scissor test is left on: DrawCamera counts on that for its draws, and DrawScene
// turns it off at the end.
void GlRenderer::ClearArea(int x, int y, int width, int height, Color color) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glClearColor(color.r, color.g, color.b, color.a);
    // The depth buffer is cleared only while depth writes are enabled.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Copies the batcher's changes to the GPU, pairing batches[i] with batchBuffers[i]. After a layout
// change the list is resized and each batch is sent whole; otherwise only the dirty ranges are
// sent, into storage that already has the right size.
void GlRenderer::UploadBatches() {
    const auto& batches = batcher.batches();
    if (batcher.layoutChanged()) {
        // Which buffers are dropped does not matter, since after a layout change those that remain
        // are filled anew below.
        while (batchBuffers.size() > batches.size()) {
            BatchBuffers& extra = batchBuffers.back();
            glDeleteVertexArrays(1, &extra.vao);
            glDeleteBuffers(1, &extra.vertices);
            glDeleteBuffers(1, &extra.indices);
            batchBuffers.pop_back();
        }
        while (batchBuffers.size() < batches.size()) {
            BatchBuffers buffers;
            glGenVertexArrays(1, &buffers.vao);
            glGenBuffers(1, &buffers.vertices);
            glGenBuffers(1, &buffers.indices);
            glBindVertexArray(buffers.vao);
            glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
            // The index buffer binding is part of the vertex array, so binding the array later
            // brings it back. The GL_ARRAY_BUFFER binding is not; only the Attribute calls record
            // it.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
            using V = SceneBatcher::Vertex;
            Attribute(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), offsetof(V, position));
            Attribute(1, 4, GL_FLOAT, GL_FALSE, sizeof(V), offsetof(V, color));
            Attribute(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), offsetof(V, uv));
            batchBuffers.push_back(buffers);
        }
    }
    for (size_t i = 0; i < batches.size(); ++i) {
        const SceneBatcher::Batch& batch = batches[i];
        BatchBuffers& buffers = batchBuffers[i];
        constexpr size_t kVertex = sizeof(SceneBatcher::Vertex);
        constexpr size_t kIndex = sizeof(uint32_t);
        if (batcher.layoutChanged()) {
            glBindVertexArray(buffers.vao);
            glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.vertices.size() * kVertex), batch.vertices.data(),
                         GL_DYNAMIC_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batch.indices.size() * kIndex), batch.indices.data(),
                         GL_STATIC_DRAW);
            buffers.indexCount = GLsizei(batch.indices.size());
            stats.sceneBytesUploaded += batch.vertices.size() * kVertex + batch.indices.size() * kIndex;
            // The full upload already holds whatever the dirty ranges cover.
            continue;
        }
        if (!batch.dirtyVertices.empty()) {
            glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
            for (const SceneBatcher::Range& range : batch.dirtyVertices) {
                glBufferSubData(GL_ARRAY_BUFFER, GLintptr(range.first * kVertex), GLsizeiptr(range.count * kVertex),
                                batch.vertices.data() + range.first);
                stats.sceneBytesUploaded += range.count * kVertex;
            }
        }
        if (!batch.dirtyIndices.empty()) {
            // Index data is reached through the vertex array. Without this bind, the write would
            // go to the index buffer of whichever array was bound last.
            glBindVertexArray(buffers.vao);
            for (const SceneBatcher::Range& range : batch.dirtyIndices) {
                // Ranges count elements, GL counts bytes: first = 6 and count = 6 write 24 bytes
                // from byte 24 on. indexCount stays as it is, because the range is overwritten in
                // place.
                glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLintptr(range.first * kIndex),
                                GLsizeiptr(range.count * kIndex), batch.indices.data() + range.first);
                stats.sceneBytesUploaded += range.count * kIndex;
            }
        }
    }
    // Comes after the loop, which still reads layoutChanged and the dirty ranges.
    batcher.MarkUploaded();
}

// Without a RenderList there are no cameras, so batches kept from an earlier frame are not drawn
// and only the default background shows.
void GlRenderer::DrawScene(Runtime& runtime, int width, int height) {
    cameras.clear();
    if (RenderList* list = runtime.FindService<RenderList>()) {
        batcher.Update(*list);
        UploadBatches();
        cameras.assign(list->cameras().begin(), list->cameras().end());
    }
    // Stable insertion sort: a handful of cameras, and std::stable_sort would allocate every frame.
    for (size_t i = 1; i < cameras.size(); ++i) {
        // The strict comparison keeps cameras of equal depth in list order: depths 1, 0, 1 become
        // 0, 1, 1 with the first 1 still ahead of the other.
        for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
            std::swap(cameras[j], cameras[j - 1]);
    }
    stats.sceneBatches = int(batcher.batches().size());

    // Whatever no camera covers shows the default background.
    bool covered = std::any_of(cameras.begin(), cameras.end(), [&](const Camera* camera) {
        Rect r = camera->pixelRect();
        return r.x <= 0.0f && r.y <= 0.0f && r.xMax() >= float(width) && r.yMax() >= float(height);
    });
    // Skipped only if a single camera spans the whole drawable, as its own clear then does the
    // job. Two cameras with half each still get this clear, which costs little and changes nothing
    // they draw.
    if (!covered) ClearArea(0, 0, width, height, defaultBackground);
    for (const Camera* camera : cameras) DrawCamera(*camera);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
}

// Rounds the edges rather than the size, so neighbours that share an edge neither gap nor overlap:
// split at 400.5, an 801 pixel wide drawable gives 0..401 and 401..801.
void GlRenderer::DrawCamera(const Camera& camera) {
    Rect r = camera.pixelRect();
    int x0 = int(std::lround(r.xMin()));
    int y0 = int(std::lround(r.yMin()));
    int x1 = int(std::lround(r.xMax()));
    int y1 = int(std::lround(r.yMax()));
    // A rectangle that rounds to nothing is skipped, which also keeps negative sizes away from
    // glViewport and glScissor.
    if (x1 <= x0 || y1 <= y0) return;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    // The scissor keeps the clear (and anything drawn) inside this camera's rectangle.
    ClearArea(x0, y0, x1 - x0, y1 - y0, camera.backgroundColor);
    // The clear just done reset depth too, so a camera drawn over an earlier one is not hidden by
    // that one's depths.
    DrawBatches(camera.viewProjection());
}

// Draws the batches for one camera, into the viewport and scissor DrawCamera has set.
// UploadBatches must have run since the batches last changed.
void GlRenderer::DrawBatches(const glm::mat4& viewProjection) {
    const auto& batches = batcher.batches();
    if (batches.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(scene.name);
    glUniformMatrix4fv(scene.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glActiveTexture(GL_TEXTURE0);
    // Grid lines go last, over the surfaces they lie on (pulled towards the camera in depth, so
    // they never fight with them) and blended with what those show.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -4.0f);
        }
        for (size_t i = 0; i < batches.size(); ++i) {
            const SceneBatcher::Batch& batch = batches[i];
            // The lock keeps the material alive during the draw. A batch that had a material which
            // is now gone is skipped; one that never had any is drawn in its vertex colours, times
            // white.
            std::shared_ptr<Material> material = batch.materialRef.lock();
            if (batch.material && !material) continue;
            Color color = material ? material->color : Color::White();
            int shading = Shading(material.get());
            // Lets shading 3 through in pass 1 only and the others in pass 0 only, so a batch is
            // drawn once per camera.
            if ((shading == 3) != (pass == 1)) continue;
            GLuint texture = whiteTexture;
            // Shading 1 implies a material, so the pointer is not null here. A textured material
            // without a texture keeps the white pixel.
            if (shading == 1 && material->mainTexture) texture = textures.Get(material->mainTexture);
            glUniform4f(scene.color, color.r, color.g, color.b, color.a);
            glUniform1i(scene.shading, shading);
            glBindTexture(GL_TEXTURE_2D, texture);
            glBindVertexArray(batchBuffers[i].vao);
            glDrawElements(GL_TRIANGLES, batchBuffers[i].indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
        }
    }
    // Otherwise the next camera's surfaces would be shifted in depth as well.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Turns the graphics into one vertex list cut into runs by texture, uploads it and draws the runs
// in order, so later graphics cover earlier ones.
void GlRenderer::DrawUi(Runtime& runtime, int width, int height) {
    EventSystem* events = runtime.FindService<EventSystem>();
    if (!events) return;
    uiBatcher.Build(events->GraphicsInDrawOrder(), atlas);
    const auto& vertices = uiBatcher.vertices();
    stats.uiRuns = int(uiBatcher.runs().size());
    // Nothing to draw. Dirty atlas rows stay marked and are sent in a later frame that has
    // vertices.
    if (vertices.empty()) return;

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    // Read after Build, which is handed the atlas. The end row is exclusive: first = 10 and end =
    // 14 send 4 full rows, starting 10 * kSize bytes into the page.
    if (auto [first, end] = atlas.dirtyRows(); end > first) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, GlyphAtlas::kSize, end - first, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.pixels().data() + size_t(first) * GlyphAtlas::kSize);
        stats.uiBytesUploaded += size_t(end - first) * GlyphAtlas::kSize;
        atlas.MarkUploaded();
    }

    size_t bytes = vertices.size() * sizeof(UiBatcher::Vertex);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices);
    // Grows to at least double, so a slowly growing UI seldom reallocates: with 1000 bytes held, a
    // need of 1200 reserves 2000 and a need of 5000 reserves 5000.
    if (bytes > uiCapacity) {
        uiCapacity = std::max(bytes, uiCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
    stats.uiBytesUploaded += bytes;

    // Undoes the viewport of the last camera drawn.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(ui.name);
    glUniform2f(ui.screen, float(width), float(height));
    // Back to unit 0 before Get, which binds textures on the active unit and would replace the
    // glyph page on unit 1.
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatcher::Run& run : uiBatcher.runs()) {
        if (run.count == 0) continue;
        glBindTexture(GL_TEXTURE_2D, run.texture ? textures.Get(run.texture) : whiteTexture);
        glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
        ++stats.drawCalls;
    }
}

}  // namespace Engine
