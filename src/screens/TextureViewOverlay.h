#pragma once
// What the flat texture view draws over the texels: the pixel grid (when the texels are big
// enough), each face's outline and label, and the square around the hovered texel. Everything is
// cut to the view's area by hand, as the UI has no clipping: pieces outside are hidden.

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Rect.h"
#include "engine/gfx/Color.h"

namespace Engine {
class Image;
class Runtime;
class Text;
class Transform;
}  // namespace Engine

namespace Main::View {

class TexelMap;

class TextureViewOverlay {
public:
    // Grid lines show from this many canvas units per texel.
    static constexpr float kGridFrom = 6.0f;

    // Builds its layers under `parent` (drawn over what the parent already holds).
    TextureViewOverlay(Engine::Runtime& runtime, Engine::Transform& parent);

    // `origin` is where texel (0, 0)'s lower-left corner lies in the parent's space, `zoom` the
    // canvas units per texel, `clip` the area the view draws in (parent space).
    void Draw(const TexelMap& map, glm::vec2 origin, float zoom, const Engine::Rect& clip,
              std::optional<glm::ivec2> hovered);
    void Hide();
    int gridLinesShown() const { return gridShown; }
    int labelsShown() const { return labelCount; }

private:
    struct Pool {
        Engine::Transform* layer = nullptr;  // later layers draw on top
        std::vector<Engine::Image*> images;
    };
    Engine::Image& ImageAt(Pool& pool, size_t index);
    Engine::Text& LabelAt(size_t index);
    // A bar of the given rect cut to the clip; nothing when none of it is inside.
    void Bar(Pool& pool, size_t& used, Engine::Rect bar, Engine::Color color);
    static void HideFrom(Pool& pool, size_t used);
    Engine::Transform& Layer(Engine::Transform& parent, const char* name);

    Engine::Runtime& runtime;
    Engine::Rect clipRect;
    Pool grid;
    Pool outlines;
    Pool labelBacks;
    Engine::Transform* labelLayer = nullptr;
    std::vector<Engine::Text*> labels;
    Pool hover;
    int gridShown = 0;
    int labelCount = 0;
};

}  // namespace Main::View
