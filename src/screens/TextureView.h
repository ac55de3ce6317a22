#pragma once
// The flat texture view: the net of the texture being edited (cape, elytra or skin) as a zoomable,
// pannable pixel canvas in a panel beside the model, built from the tiles' colours. It keeps a
// texture of those colours and each frame rewrites only the texels whose tile changed, so that
// only that block goes up to the GPU. The tools paint in it through the tiles (the scene design
// hands TileUnderPointer() to the tools), and hovering shows the same pixel in both views.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/SceneElement.h"
#include "engine/core/Rect.h"
#include "engine/gfx/Color.h"
#include "screens/TexelMap.h"
#include "screens/TextureViewLayout.h"

namespace Engine {
class Camera;
class Graphic;
class Image;
class RectTransform;
class SceneObject;
class Text;
class Texture;
}  // namespace Engine

namespace Main::View {

class Pixel;
class TextureViewOverlay;
class TileHighlight;

// What the view shows: the faces of the texture being edited and its size.
struct TextureSource {
    std::vector<BodyPart*> parts;
    int width = 0;
    int height = 0;
    bool skin = false;   // the character's skin: labels name the part too
    std::string layout;  // "cape 22x17", "Elytra 64x32", "skin 64x64", ...
};

class TextureView : public SceneElement {
public:
    static constexpr float kZoomStep = 1.25f;
    static constexpr float kMaxZoom = 96.0f;  // canvas units per texel

    TextureView();
    ~TextureView() override;

    // Wired by the scene design.
    std::function<TextureSource()> source;
    std::function<bool()> editorShowing;          // the main screen shows the editor
    std::function<void(bool)> shownChanged;       // the toggle button's mark
    Engine::SceneObject* canvasObject = nullptr;  // the panel's canvas: active while shown
    Engine::RectTransform* panel = nullptr;       // pivot and anchors at the canvas's lower left
    Engine::Graphic* surface = nullptr;           // the panel's background: what the pointer hits
    Engine::Text* title = nullptr;
    Engine::Text* status = nullptr;
    Engine::Camera* modelCamera = nullptr;        // moved aside while the panel is up

    // --- operations ---
    void Toggle() { SetWanted(!wanted); }
    void SetWanted(bool on);
    bool isWanted() const { return wanted; }
    bool shown() const;
    void ZoomIn();
    void ZoomOut();
    void Fit();
    // `notches` wheel steps (positive: nearer) about a point of the panel (its own units).
    void ZoomAbout(glm::vec2 local, float notches);
    void PanBy(glm::vec2 units);

    // --- what the tools and the other view ask ---
    // The pointer is over the view's panel and nothing covers it there.
    bool PointerOnView() const;
    // The tile of the texel under the pointer; null off the faces, off the view and while it pans.
    Pixel* TileUnderPointer() const;
    std::optional<glm::ivec2> TexelAtScreen(glm::vec2 screen) const;
    // The centre of a texel on screen, when it is in view.
    std::optional<glm::vec2> TexelOnScreen(int x, int y) const;

    // --- state ---
    const TexelMap& map() const { return texels; }
    const std::string& layout() const { return layoutName; }
    float zoom() const { return unitsPerTexel; }
    // Screen pixels per texel.
    float PixelsPerTexel() const;
    Engine::Rect PanelScreenRect() const;
    bool narrow() const { return placement.narrow; }
    std::optional<glm::ivec2> hoveredTexel() const { return hovered; }
    bool hoverInView() const { return hoveredHere; }
    bool panning() const { return panDrag; }
    const std::shared_ptr<Engine::Texture>& colors() const { return colorTexture; }
    // The texels rewritten by the last frame's sync.
    int changedTexels() const { return lastChanged; }
    // The tile on the model that shows the highlight, if any.
    Pixel* highlightedTile() const;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Rebuild(const TextureSource& shownSource);
    void BuildBackground();
    void SyncColors();
    void Place();
    void Redraw();
    void HandleInput();
    void Hover();
    bool ToolSelected() const;
    Engine::Rect Area() const;  // the panel's drawing area, in its own units
    glm::vec2 ScreenToPanel(glm::vec2 screen) const;
    float CanvasScale() const;
    std::optional<glm::ivec2> TexelAtPanel(glm::vec2 local) const;
    void ClampPan();

    bool wanted = false;
    bool visibleNow = false;
    TexelMap texels;
    std::string layoutName;
    std::vector<BodyPart*> sourceParts;
    int sourceTiles = -1;
    std::shared_ptr<Engine::Texture> colorTexture;
    std::vector<Engine::Color> shownColors;  // per texel, the tile colour written last
    std::shared_ptr<Engine::Texture> backgroundTexture;
    Engine::Image* background = nullptr;
    Engine::Image* colorImage = nullptr;
    std::unique_ptr<TextureViewOverlay> overlay;
    std::unique_ptr<TileHighlight> highlight;

    TextureViewPlacement placement;
    glm::vec2 origin{0.0f};  // texel (0, 0)'s lower-left corner, panel units
    float unitsPerTexel = 1.0f;
    float fitZoom = 1.0f;
    bool needsFit = true;
    bool panDrag = false;
    int lastChanged = 0;
    std::optional<glm::ivec2> hovered;
    bool hoveredHere = false;
    // What the overlay was last drawn for.
    struct Drawn {
        glm::vec2 origin{0.0f};
        float zoom = 0.0f;
        Engine::Rect area;
        std::optional<glm::ivec2> hovered;
        bool operator==(const Drawn&) const = default;
    };
    std::optional<Drawn> drawn;
    mutable int64_t onViewFrame = -1;
    mutable glm::vec2 onViewPointer{0.0f};
    mutable bool onViewCached = false;
    mutable bool overUiCached = true;  // any widget under the pointer (or a modal layer up)
};

}  // namespace Main::View
