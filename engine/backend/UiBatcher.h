#pragma once
// The CPU side of drawing the UI: every graphic of a frame, bottom first, as screen-space
// triangles in one vertex array, split into runs that share a texture so that each run is one
// draw call. Images sample their sprite's texture (a plain image the white texture); text samples
// glyph coverage from the glyph page, which is bound beside the run's texture, so text never
// breaks a run. No GL here.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/gfx/Color.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

class GlyphAtlas;
class Image;
class Text;

class UiBatcher {
public:
    struct Vertex {
        glm::vec2 position{0.0f};  // screen pixels, bottom-left origin
        glm::vec2 uv{0.0f};        // into the run's texture, or into the glyph page
        Color32 color;
        float coverage = 0.0f;  // 1: alpha is the glyph page's coverage; 0: the run's texture
    };

    struct Run {
        std::shared_ptr<Texture> texture;  // null: the white texture
        uint32_t first = 0;                // vertices, three per triangle
        uint32_t count = 0;
    };

    // The vertices of the draw items, bottom first; glyphs are looked up in (and packed into) the
    // atlas. When the atlas overflows, it starts over and the frame is built once more, so the
    // frame shows every glyph that fits in one page.
    void Build(const std::vector<EventSystem::DrawItem>& items, GlyphAtlas& atlas);

    const std::vector<Vertex>& vertices() const { return vertexList; }
    const std::vector<Run>& runs() const { return runList; }

private:
    void BuildOnce(const std::vector<EventSystem::DrawItem>& items, GlyphAtlas& atlas);
    void AddImage(const Image& image, const EventSystem::DrawItem& item);
    void AddText(const Text& text, const EventSystem::DrawItem& item, GlyphAtlas& atlas);
    // Makes the current run draw with this texture (null: white), starting a new run if needed.
    void UseTexture(const std::shared_ptr<Texture>& texture);
    // Lets text join the current run whatever its texture.
    void UseAnyTexture();
    void AddQuad(const Rect& area, const Rect& uv, Color32 color, float coverage);
    void CloseRun();

    std::vector<Vertex> vertexList;
    std::vector<Run> runList;
    bool runTextureChosen = false;  // the last run has drawn an image
};

}  // namespace Engine
