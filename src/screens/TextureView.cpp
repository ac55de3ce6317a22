/*
 * Drives a zoomable picture of a texture's net from the colours of its tiles. Update settles
 * whether the panel is visible, rebuilds the texel map when the source has changed, places the
 * panel and then reads the input; LateUpdate copies changed colours, finds the hovered texel and
 * redraws. The shared state is origin and unitsPerTexel, which turn panel units into texels and
 * back. Other methods set needsFit to ask Place for a new fit, and reset drawn to make the next
 * Redraw run in full.
 */
#include "screens/TextureView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/BodyPart.h"
#include "core/BucketController.h"
#include "core/DropperController.h"
#include "core/EraserController.h"
#include "core/PencilController.h"
#include "core/RectangleController.h"
#include "core/Pixel.h"
#include "core/PointerTool.h"
#include "core/RectangleController.h"
#include "core/RootController.h"
#include "core/Scene.h"
#include "core/ToneBrushController.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Texture.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/TextureViewOverlay.h"
#include "screens/TileHighlight.h"

namespace Main::View {

namespace {

// The panel's chrome around the drawing area, in its units.
constexpr float kSide = 8.0f;
constexpr float kTitleBar = 36.0f;
constexpr float kStatusBar = 26.0f;
// How much of the texture stays in view however far it is panned.
constexpr float kKeepInView = 24.0f;

const Engine::Color32 kTransparentDark{150, 150, 150, 255};
const Engine::Color32 kTransparentLight{190, 190, 190, 255};
const Engine::Color32 kNoFaceDark{42, 46, 54, 255};
const Engine::Color32 kNoFaceLight{54, 59, 69, 255};

// Anchors and pivot sit at the parent's lower left, so the area reads as plain parent units from
// that corner and sizeDelta is the real size. Area() relies on this when it takes the panel's
// sizeDelta as its size.
void Put(Engine::RectTransform& rect, const Engine::Rect& area) {
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.pivot = {0.0f, 0.0f};
    rect.anchoredPosition = area.position();
    rect.sizeDelta = area.size();
}

bool Active(const Engine::Component* component) { return component && component->gameObject().ActiveInHierarchy(); }

bool SpaceHeld(const Engine::WorldInput& input) { return input.GetKey(Engine::KeyCode::Space); }

}  // namespace

TextureView::TextureView() = default;
TextureView::~TextureView() = default;

// Without a panel nothing is created, and the images, overlay and highlight stay null.
void TextureView::Start() {
    if (!panel) return;
    Engine::Transform& parent = panel->transform();
    auto addImage = [&](const char* name) -> Engine::Image& {
        Engine::SceneObject& object = runtime().CreateObject(name, &parent);
        object.AddComponent<Engine::RectTransform>();
        auto& image = object.AddComponent<Engine::Image>();
        image.raycastTarget = false;
        return image;
    };
    // The drawing area never overlaps the panel's bars and buttons, so these may lie above them.
    background = &addImage("checker");
    // The checker has to lie beneath this image, because a texel without a tile is written as
    // clear and lets it show through.
    colorImage = &addImage("texels");
    overlay = std::make_unique<TextureViewOverlay>(runtime(), parent);

    highlight = std::make_unique<TileHighlight>(runtime());
}

// Asking for the state it already has returns early, so shownChanged runs on real changes and a
// repeated "on" does not throw away the user's zoom. Switching on asks for a new fit.
void TextureView::SetWanted(bool on) {
    if (wanted == on) return;
    wanted = on;
    if (on) needsFit = true;
    if (shownChanged) shownChanged(on);
}

Pixel* TextureView::highlightedTile() const { return highlight ? highlight->tile() : nullptr; }

// An unset editorShowing counts as true, so the view then depends on wanted alone.
bool TextureView::shown() const { return wanted && (!editorShowing || editorShowing()); }

float TextureView::CanvasScale() const {
    const Engine::Canvas* canvas = canvasObject ? canvasObject->GetComponent<Engine::Canvas>() : nullptr;
    return canvas ? canvas->scaleFactor() : 1.0f;
}

float TextureView::PixelsPerTexel() const { return unitsPerTexel * CanvasScale(); }

Engine::Rect TextureView::PanelScreenRect() const {
    return panel && visibleNow ? panel->GetScreenRect() : Engine::Rect();
}

// The origin is the panel's lower left corner, so the status bar's height is the lower edge. A 400
// x 500 panel gives {8, 26, 384, 438}, as 500 - 26 - 36 = 438. A panel smaller than its bars gives
// an empty area, not a negative one.
Engine::Rect TextureView::Area() const {
    glm::vec2 size = panel ? panel->sizeDelta : glm::vec2(0.0f);
    return {kSide, kStatusBar, std::max(0.0f, size.x - 2 * kSide), std::max(0.0f, size.y - kStatusBar - kTitleBar)};
}

glm::vec2 TextureView::ScreenToPanel(glm::vec2 screen) const {
    return panel ? panel->ScreenToLocal(screen) : glm::vec2(0.0f);
}

std::optional<glm::ivec2> TextureView::TexelAtPanel(glm::vec2 local) const {
    // The area is tested first because a zoomed texture may reach beyond it, beneath the bars.
    if (!Area().Contains(local) || unitsPerTexel <= 0.0f) return std::nullopt;
    // Floor, not a plain cast, keeps points just left of or below the texture outside: with
    // origin.x 10 and 4 units per texel, local.x 9 gives -0.25 and so texel -1, which Contains
    // rejects. A cast would give 0.
    glm::ivec2 texel{int(std::floor((local.x - origin.x) / unitsPerTexel)),
                     int(std::floor((local.y - origin.y) / unitsPerTexel))};
    if (!texels.Contains(texel.x, texel.y)) return std::nullopt;
    return texel;
}

std::optional<glm::ivec2> TextureView::TexelAtScreen(glm::vec2 screen) const {
    if (!visibleNow) return std::nullopt;
    return TexelAtPanel(ScreenToPanel(screen));
}

std::optional<glm::vec2> TextureView::TexelOnScreen(int x, int y) const {
    if (!visibleNow || !panel || !texels.Contains(x, y)) return std::nullopt;
    // Half a texel is added to reach the centre. A texel whose centre is outside the area gives
    // nullopt, even if a part of it still shows.
    glm::vec2 local = origin + (glm::vec2(float(x), float(y)) + 0.5f) * unitsPerTexel;
    if (!Area().Contains(local)) return std::nullopt;
    return panel->LocalToScreen().Apply(local);
}

bool TextureView::PointerOnView() const {
    if (!visibleNow || !surface) return false;
    const auto& input = runtime().GetService<Engine::Input>();
    glm::vec2 pointer = input.mousePosition();
    int64_t frame = runtime().time().frameCount;
    // The result is keyed by frame and pointer position, so a second call in the same frame
    // repeats the test only if the pointer has moved.
    if (frame != onViewFrame || pointer != onViewPointer) {
        // One hit test a frame serves the tools, the undo records, the camera and the hover.
        bool on = false, overUi = true;
        // While the input is captured, overUi keeps its true, so Hover does not go on to pick
        // tiles on the model either.
        if (!input.captured()) {  // a modal layer is up, or a press began under one
            std::vector<Engine::Graphic*> hits = runtime().GetService<Engine::EventSystem>().RaycastAll(pointer);
            // The surface must be the front hit; any other widget over it takes the pointer away
            // from the view.
            on = !hits.empty() && hits.front() == surface;
            overUi = !hits.empty();
        }
        onViewFrame = frame;
        onViewPointer = pointer;
        onViewCached = on;
        overUiCached = overUi;
    }
    return onViewCached;
}

// Gives null during a pan and while Space is held, so that a gesture meant to move the view does
// not paint.
Pixel* TextureView::TileUnderPointer() const {
    if (!PointerOnView() || panDrag) return nullptr;
    const auto& input = runtime().GetService<Engine::Input>();
    if (SpaceHeld(input.world())) return nullptr;
    auto texel = TexelAtScreen(input.mousePosition());
    return texel ? texels.TileAt(texel->x, texel->y) : nullptr;
}

// False without a scene or controller too, which HandleInput treats as turn mode, where the
// primary button pans.
bool TextureView::ToolSelected() const {
    Scene* root = scene();
    const Controller::RootController* tools = root ? root->controller : nullptr;
    if (!tools) return false;
    const Engine::Component* all[] = {tools->pencil,    tools->bucket, tools->eraser,  tools->dropper,
                                      tools->rectangle, tools->darken, tools->lighten, tools->noise};
    return std::any_of(std::begin(all), std::end(all), Active);
}

void TextureView::Update() {
    bool visible = shown() && panel && canvasObject;
    // Work that belongs to the moment of showing or hiding is done once here. Hiding ends a pan,
    // drops the hover and its highlight, and puts the model's camera back to the centre; Place
    // sets the shift again while the view is visible.
    if (visible != visibleNow) {
        visibleNow = visible;
        if (canvasObject) canvasObject->SetActive(visible);
        if (modelCamera && !visible) modelCamera->lensShift = glm::vec2(0.0f);
        if (!visible) {
            panDrag = false;
            hovered.reset();
            if (highlight) highlight->Show(nullptr);
        }
        drawn.reset();
    }
    if (!visibleNow) return;
    TextureSource now = source ? source() : TextureSource{};
    int withTiles = 0;
    // The map holds null for texels whose face has no tiles yet. Counting the parts that have them
    // shows when tiles have arrived, although the list of parts is the same. sourceTiles starts at
    // -1, which no count equals, so the first visible frame builds the map.
    for (const BodyPart* part : now.parts) withTiles += part && part->HasPixelsData() ? 1 : 0;
    if (now.parts != sourceParts || now.width != texels.width() || now.height != texels.height() ||
        withTiles != sourceTiles || now.layout != layoutName) {
        Rebuild(now);
        sourceTiles = withTiles;
    }
    // Place comes before HandleInput, because panning and zooming measure against the panel's
    // current area and a pending fit would overwrite their result.
    Place();
    HandleInput();
}

void TextureView::LateUpdate() {
    if (!visibleNow) return;
    SyncColors();
    // Hover must run before Redraw, which compares the hovered texel with the one it last drew.
    Hover();
    Redraw();
}

void TextureView::Rebuild(const TextureSource& shownSource) {
    // Taken before texels.Build, while the map still has the old size to compare with. When only
    // the tiles have changed, neither test holds and the user's zoom and pan stay.
    bool resized = shownSource.width != texels.width() || shownSource.height != texels.height();
    if (shownSource.layout != layoutName || resized) needsFit = true;
    sourceParts = shownSource.parts;
    layoutName = shownSource.layout;
    texels.Build(shownSource.parts, shownSource.width, shownSource.height, shownSource.skin);
    if (!colorTexture || resized) {
        // An empty source still gets a 1 x 1 texture, so the sprites have something to refer to.
        colorTexture = std::make_shared<Engine::Texture>(std::max(1, texels.width()), std::max(1, texels.height()));
        colorTexture->name = "textureView";
    }
    // New faces, or a new size: every texel is written again.
    shownColors.clear();
    colorTexture->filterMode = Engine::FilterMode::Point;
    BuildBackground();
    drawn.reset();
}

void TextureView::BuildBackground() {
    // Two checker cells a texel: light where a face's texel is transparent, dark where no face is.
    int w = std::max(1, texels.width()), h = std::max(1, texels.height());
    // A 22 x 17 texture gets a 44 x 34 background. Halving x and y below finds the texel of a
    // cell, and Redraw doubles the texel rectangle to address the same part.
    backgroundTexture = std::make_shared<Engine::Texture>(2 * w, 2 * h);
    backgroundTexture->filterMode = Engine::FilterMode::Point;
    for (int y = 0; y < 2 * h; ++y) {
        for (int x = 0; x < 2 * w; ++x) {
            bool covered = texels.Covered(x / 2, y / 2);
            bool odd = ((x + y) & 1) != 0;
            backgroundTexture->SetPixel32(x, y, covered ? (odd ? kTransparentLight : kTransparentDark)
                                                        : (odd ? kNoFaceLight : kNoFaceDark));
        }
    }
    backgroundTexture->Apply();
}

// Compares each tile's colour with the one last written, rewrites the texels that differ and sends
// up the smallest rectangle around them. Tiles need not report their changes: the comparison finds
// them whichever tool painted.
void TextureView::SyncColors() {
    lastChanged = 0;
    if (!colorTexture || texels.width() <= 0) return;
    std::span<uint8_t> bytes = colorTexture->MutableData();
    const size_t count = size_t(texels.width()) * size_t(texels.height());
    // NaN never equals a colour, so the first sync after a rebuild writes every texel.
    if (shownColors.size() != count) shownColors.assign(count, Engine::Color(NAN, NAN, NAN, NAN));
    // The bounds start inverted, so the first changed texel sets both ends. Changes at (3, 5) and
    // (7, 6) give the region x 3, y 5, 5 wide and 2 high, which also takes in unchanged texels
    // between them.
    int x0 = texels.width(), y0 = texels.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < texels.height(); ++y) {
        for (int x = 0; x < texels.width(); ++x) {
            const size_t at = size_t(y) * size_t(texels.width()) + size_t(x);
            const Pixel* tile = texels.TileAt(x, y);
            Engine::Color c = tile ? tile->GetColor() : Engine::Color::Clear();
            Engine::Color& was = shownColors[at];
            if (c.r == was.r && c.g == was.g && c.b == was.b && c.a == was.a) continue;
            was = c;
            Engine::Color32 c32 = c.ToColor32();
            uint8_t* p = bytes.data() + at * 4;
            p[0] = c32.r;
            p[1] = c32.g;
            p[2] = c32.b;
            p[3] = c32.a;
            ++lastChanged;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    if (lastChanged > 0) colorTexture->ApplyRegion(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

void TextureView::Place() {
    const Engine::Canvas* canvas = canvasObject->GetComponent<Engine::Canvas>();
    glm::vec2 size = canvas ? canvas->rect().size() : glm::vec2(0.0f);
    TextureViewPlacement next = PlaceTextureView(size, float(runtime().screen().width));
    // A moved or resized panel, such as after a window resize, is fitted again; an unchanged one
    // keeps the user's zoom and pan.
    if (next.panel != placement.panel || next.narrow != placement.narrow) needsFit = true;
    placement = next;
    Put(*panel, placement.panel);
    if (modelCamera) modelCamera->lensShift = placement.lensShift;
    if (needsFit) Fit();
}

void TextureView::Fit() {
    needsFit = false;
    Engine::Rect area = Area();
    if (texels.width() <= 0 || texels.height() <= 0 || area.width <= 0.0f) return;
    float scale = CanvasScale();
    // The tighter direction decides, less a small margin. A 64 x 64 texture in a 384 x 438 area
    // gives min(6, 6.84) * 0.94 = 5.64 units; at canvas scale 1.5 that is 8.46 pixels, floored to
    // 8, or 5.33 units per texel.
    float fit = std::min(area.width / float(texels.width()), area.height / float(texels.height())) * 0.94f;
    // Whole screen pixels per texel keep the texels even.
    float pixels = fit * scale;
    if (pixels >= 2.0f) pixels = std::floor(pixels);
    unitsPerTexel = std::max(0.05f, pixels / scale);
    // ZoomAbout takes half of this as its lower limit, so how far one can zoom out follows the
    // last fit.
    fitZoom = unitsPerTexel;
    glm::vec2 size = glm::vec2(float(texels.width()), float(texels.height())) * unitsPerTexel;
    // Rounded in screen pixels and then turned back to units, so the texture's corner lies on a
    // pixel edge.
    origin = glm::round((area.center() - size * 0.5f) * scale) / scale;
    drawn.reset();
}

void TextureView::ZoomAbout(glm::vec2 local, float notches) {
    if (unitsPerTexel <= 0.0f || notches == 0.0f) return;
    float scale = CanvasScale();
    float next = std::clamp(unitsPerTexel * std::pow(kZoomStep, notches), fitZoom * 0.5f, kMaxZoom);
    // From two screen pixels a texel on, whole pixels keep the texels even; each step moves one
    // pixel at least.
    float pixels = next * scale, now = unitsPerTexel * scale;
    if (pixels >= 2.0f) {
        // The extra bound makes small wheel steps count: from 2 pixels, 0.1 notch gives about
        // 2.05, which rounds back to 2, but floor(2) + 1 lifts it to 3.
        pixels = notches > 0.0f ? std::max(std::round(pixels), std::floor(now) + 1.0f)
                                : std::min(std::round(pixels), std::ceil(now) - 1.0f);
        // Clamping comes last, so the zoom limits win over whole pixels.
        next = std::clamp(std::max(pixels, 2.0f) / scale, fitZoom * 0.5f, kMaxZoom);
    }
    if (next == unitsPerTexel) return;
    // Keeps the texel under `local` in place. With local 100, origin 20 and a zoom from 4 to 5,
    // the origin becomes 100 - 80 * 1.25 = 0, and the point is at texel 20 before and after. The
    // rounding that follows may shift it by up to half a screen pixel.
    origin = local - (local - origin) * (next / unitsPerTexel);
    origin = glm::round(origin * scale) / scale;
    unitsPerTexel = next;
    ClampPan();
}

void TextureView::ZoomIn() { ZoomAbout(Area().center(), 1.0f); }
void TextureView::ZoomOut() { ZoomAbout(Area().center(), -1.0f); }

void TextureView::PanBy(glm::vec2 units) {
    origin += units;
    ClampPan();
}

void TextureView::ClampPan() {
    Engine::Rect area = Area();
    glm::vec2 size = glm::vec2(float(texels.width()), float(texels.height())) * unitsPerTexel;
    // A texture smaller than the margin is kept whole. With an area from 8 to 392 and a texture
    // 320 wide, origin.x may run from 8 + 24 - 320 = -288 to 392 - 24 = 368.
    glm::vec2 keep = glm::min(glm::vec2(kKeepInView), size);
    origin.x = std::clamp(origin.x, area.xMin() + keep.x - size.x, area.xMax() - keep.x);
    origin.y = std::clamp(origin.y, area.yMin() + keep.y - size.y, area.yMax() - keep.y);
}

void TextureView::HandleInput() {
    const auto& input = runtime().GetService<Engine::Input>();
    const Engine::WorldInput world = input.world();
    bool over = PointerOnView();
    if (panDrag) {
        // A pan goes on while any button is held, even when the pointer has left the panel; only
        // its start needs the pointer on the view.
        if (world.GetMouseButton(0) || world.GetMouseButton(1) || world.GetMouseButton(2)) {
            // The axis values are scaled back to screen pixels, then divided by the canvas scale,
            // so the texture follows the pointer one to one.
            glm::vec2 pixels{input.GetAxis("Mouse X") / Engine::Input::kAxisScale,
                             input.GetAxis("Mouse Y") / Engine::Input::kAxisScale};
            PanBy(pixels / CanvasScale());
        } else {
            panDrag = false;
        }
    } else if (over) {
        // Middle or right drag, Space + drag, and in turn mode (no tool) any drag, pan the view.
        bool primaryPans = SpaceHeld(world) || !ToolSelected();
        if (world.GetMouseButtonDown(2) || world.GetMouseButtonDown(1) || (world.GetMouseButtonDown(0) && primaryPans)) {
            panDrag = true;
        }
    }
    float wheel = world.mouseScrollDelta().y;
    if (wheel != 0.0f && over) ZoomAbout(ScreenToPanel(input.mousePosition()), wheel);
}

void TextureView::Hover() {
    const auto& input = runtime().GetService<Engine::Input>();
    glm::vec2 pointer = input.mousePosition();
    std::optional<glm::ivec2> next;
    Pixel* tile = nullptr;
    bool here = false;
    // PointerOnView must be called before overUiCached is read, as it refreshes that value.
    if (PointerOnView()) {
        here = true;
        next = TexelAtScreen(pointer);
        if (next) tile = texels.TileAt(next->x, next->y);
    } else if (!overUiCached) {
        // On the model: the tile under the pointer, when it is one of the texture shown here.
        if (Engine::Camera* camera = modelCamera ? modelCamera : Engine::Camera::Main(runtime())) {
            // A hit on the model sets the hovered texel but leaves `tile` null, so the square
            // appears in the flat view and the model gets no highlight of its own.
            if (const Pixel* onModel = Controller::TileHitBy(runtime(), camera->ScreenPointToRay(pointer)))
                next = texels.TexelOf(*onModel);
        }
    }
    hovered = next;
    hoveredHere = here && next.has_value();
    if (highlight) highlight->Show(tile);
}

void TextureView::Redraw() {
    Engine::Rect area = Area();
    Drawn now{origin, unitsPerTexel, area, hovered};
    // Colour changes need no redraw: SyncColors writes into the texture the image already shows.
    // Code that changes something not held in Drawn, such as the map or the layout's name, must
    // reset drawn.
    if (drawn && *drawn == now) return;
    drawn = now;

    Engine::Rect texture{origin.x, origin.y, float(texels.width()) * unitsPerTexel,
                         float(texels.height()) * unitsPerTexel};
    float x0 = std::max(texture.xMin(), area.xMin()), y0 = std::max(texture.yMin(), area.yMin());
    float x1 = std::min(texture.xMax(), area.xMax()), y1 = std::min(texture.yMax(), area.yMax());
    bool any = x1 > x0 && y1 > y0 && unitsPerTexel > 0.0f;
    background->SetEnabled(any);
    colorImage->SetEnabled(any);
    if (any) {
        Engine::Rect shownRect{x0, y0, x1 - x0, y1 - y0};
        // The images are cropped by showing just the matching part of their textures. With
        // origin.x -12, 4 units per texel and an area starting at 8, the part starts at texel (8 +
        // 12) / 4 = 5. Fractions are kept, so a texel can be cut at the edge.
        Engine::Rect texelRect{(x0 - origin.x) / unitsPerTexel, (y0 - origin.y) / unitsPerTexel,
                               (x1 - x0) / unitsPerTexel, (y1 - y0) / unitsPerTexel};
        colorImage->sprite = {colorTexture, texelRect};
        background->sprite = {backgroundTexture,
                              {texelRect.x * 2, texelRect.y * 2, texelRect.width * 2, texelRect.height * 2}};
        Put(*colorImage->rectTransform(), shownRect);
        Put(*background->rectTransform(), shownRect);
    }
    // A texel outside the faces gets no square, though the status line below still gives its
    // position.
    std::optional<glm::ivec2> square = hovered && texels.Covered(hovered->x, hovered->y) ? hovered : std::nullopt;
    overlay->Draw(texels, origin, unitsPerTexel, area, square);

    char zoomText[32];
    // 100% means one screen pixel per texel, so 8 pixels read as 800%.
    std::snprintf(zoomText, sizeof zoomText, "%.0f%%", PixelsPerTexel() * 100.0f);
    if (title) title->text = layoutName + "   " + zoomText;
    if (status) {
        if (hovered) {
            const TexelMap::Face* face = texels.FaceAt(hovered->x, hovered->y);
            status->text = "x " + std::to_string(hovered->x) + ", y " + std::to_string(hovered->y) + "   " +
                           (face ? face->label : std::string("no face"));
        } else {
            status->text = "Wheel: zoom   Right- or middle-drag: pan";
        }
    }
}

}  // namespace Main::View
