#include "scenes/ThemeScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/UiKit.h"
#include "screens/CircleButton.h"
#include "screens/ThemeManager.h"
#include "screens/ThemePanel.h"

namespace Scenes {

namespace {

using Engine::Color;
using Engine::SceneObject;

// Theme pictures are drawn in view units: 1 is half the height the camera sees at the backdrop,
// so a picture looks the same whatever the backdrop's distance. The backdrop reaches a little past
// the view's edges and is three times as wide as high.
constexpr float kMargin = 1.04f;
constexpr float kWidest = 3.0f;
constexpr float kPreviewAspect = 16.0f / 9.0f;

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, 1.0f}; }

Color Over(Color base, Color ink, float coverage) { return Mix(base, ink, std::clamp(coverage, 0.0f, 1.0f)); }

float Smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// 0 at `centre`, 1 at `reach` view units from it and beyond, eased.
float Falloff(glm::vec2 v, glm::vec2 centre, float reach) { return Smooth(0.0f, reach, glm::length(v - centre)); }

// floor() without the library call, for the small values of a picture.
float Floor(float x) {
    float whole = float(int(x));
    return whole > x ? whole - 1.0f : whole;
}

// Distance from a to the nearest multiple of step.
float ToLine(float a, float step) { return std::abs(a / step - Floor(a / step + 0.5f)) * step; }

// Distance from v to the nearest line of a grid of squares `step` view units wide.
float ToGridLine(glm::vec2 v, float step) { return std::min(ToLine(v.x, step), ToLine(v.y, step)); }

// The corners of a 16:9 view lie this far from its centre: hypot(16/9, 1).
constexpr float kCorner = 2.0397f;

// The themes: each one's colour at a point v in view units; `texel` is one picture pixel in view
// units, for lines and edges one pixel soft.

Color SlateGradient(glm::vec2 v, float) {
    Color top{0.25f, 0.28f, 0.34f}, bottom{0.10f, 0.11f, 0.14f};
    Color c = Mix(bottom, top, Smooth(-1.1f, 1.1f, v.y));
    return Scale(c, 1.0f - 0.25f * Falloff(v, {0.0f, 0.0f}, kCorner * 1.2f));
}

Color MidnightBlue(glm::vec2 v, float) {
    return Mix(Color{0.12f, 0.16f, 0.32f}, Color{0.02f, 0.03f, 0.08f}, Falloff(v, {0.0f, 0.2f}, kCorner * 1.05f));
}

Color StudioGrey(glm::vec2 v, float) {
    Color c = Mix(Color{0.37f, 0.37f, 0.39f}, Color{0.11f, 0.11f, 0.12f}, Falloff(v, {0.0f, 0.25f}, kCorner * 1.1f));
    // A floor a shade darker below the model's feet.
    return Scale(c, 1.0f - 0.12f * Smooth(-0.55f, -0.95f, v.y));
}

Color WarmDusk(glm::vec2 v, float) {
    Color sky{0.11f, 0.10f, 0.21f}, haze{0.27f, 0.15f, 0.24f}, glow{0.46f, 0.25f, 0.19f};
    Color c = v.y > -0.2f ? Mix(haze, sky, Smooth(-0.2f, 1.1f, v.y)) : Mix(glow, haze, Smooth(-1.1f, -0.2f, v.y));
    return Scale(c, 1.0f - 0.3f * Smooth(0.6f, kCorner * 1.3f, std::abs(v.x)));
}

Color Forest(glm::vec2 v, float) {
    Color c = Mix(Color{0.13f, 0.26f, 0.20f}, Color{0.03f, 0.08f, 0.06f}, Falloff(v, {0.0f, 0.3f}, kCorner * 1.05f));
    return Scale(c, 0.9f + 0.1f * Smooth(-1.0f, 1.0f, v.y));
}

Color SoftChecker(glm::vec2 v, float texel) {
    constexpr float kStep = 0.25f;
    // A square centred behind the model, so that the pattern is the same either side of it.
    bool odd = (int(Floor(v.x / kStep + 0.5f)) + int(Floor(v.y / kStep))) % 2 != 0;
    Color light{0.21f, 0.22f, 0.26f}, dark{0.165f, 0.175f, 0.205f};
    // Half way between the two colours on an edge, one pixel soft.
    float toEdge = std::min(ToLine(v.x + kStep * 0.5f, kStep), ToLine(v.y, kStep));
    float inside = 0.5f + 0.5f * std::clamp(toEdge / texel, 0.0f, 1.0f);
    Color c = odd ? Mix(dark, light, inside) : Mix(light, dark, inside);
    return Scale(c, 1.0f - 0.35f * Falloff(v, {0.0f, 0.0f}, kCorner * 1.1f));
}

Color BlueprintGrid(glm::vec2 v, float texel) {
    Color c = Mix(Color{0.10f, 0.27f, 0.47f}, Color{0.04f, 0.12f, 0.25f}, Falloff(v, {0.0f, 0.1f}, kCorner * 1.1f));
    Color ink{0.62f, 0.80f, 0.97f};
    c = Over(c, ink, 0.10f * (1.0f - ToGridLine(v, 0.125f) / texel));
    return Over(c, ink, 0.24f * (1.0f - ToGridLine(v, 0.5f) / (1.2f * texel)));
}

Color Sunrise(glm::vec2 v, float) {
    Color top{0.12f, 0.16f, 0.30f}, middle{0.31f, 0.26f, 0.36f}, low{0.60f, 0.38f, 0.29f};
    Color c = v.y > -0.35f ? Mix(middle, top, Smooth(-0.35f, 1.1f, v.y)) : Mix(low, middle, Smooth(-1.1f, -0.35f, v.y));
    // The sun's glow rises behind the model's feet.
    float sun = 1.0f - Smooth(0.0f, 1.4f, glm::length((v - glm::vec2(0.0f, -1.2f)) * glm::vec2(0.6f, 1.0f)));
    return Over(c, Color{0.78f, 0.55f, 0.36f}, 0.45f * sun);
}

// The default: deep slate behind the model, darkening to charcoal at the edges where the buttons are.
Color SlateVignette(glm::vec2 v, float) {
    float t = Falloff(v * glm::vec2(0.85f, 1.0f), {0.0f, 0.12f}, kCorner * 0.95f);
    return Mix(Color{0.215f, 0.245f, 0.305f}, Color{0.055f, 0.062f, 0.078f}, t);
}

// A fixed pattern of less than one colour step, against banding in the dark gradients.
float Dither(int x, int y) {
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (float(h & 0xFFFFu) / 65535.0f - 0.5f) / 255.0f;
}

// Rounded to nearest; the dither has already decided every tie, so no care for halves.
uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// One loop per theme with its colour inlined: the pictures are made while the editor starts.
// Every look is the same either side of the model, so only the left half of each row is worked
// out (the widths are even); the dither is not mirrored.
template <Color (*Shade)(glm::vec2, float)>
void Paint(Engine::Texture& texture) {
    const int w = texture.width(), h = texture.height();
    const float texel = 2.0f * kMargin / float(h);
    std::vector<Color> half(size_t(w / 2));
    uint8_t* p = texture.MutableData().data();
    for (int y = 0; y < h; ++y) {
        const float vy = ((float(y) + 0.5f) / float(h) - 0.5f) * 2.0f * kMargin;
        for (int x = 0; x < w / 2; ++x) {
            half[size_t(x)] = Shade({((float(x) + 0.5f) / float(w) - 0.5f) * 2.0f * kMargin * kWidest, vy}, texel);
        }
        for (int x = 0; x < w; ++x, p += 4) {
            const Color& c = half[size_t(x < w / 2 ? x : w - 1 - x)];
            const float d = Dither(x, y);
            p[0] = ToByte(c.r + d);
            p[1] = ToByte(c.g + d);
            p[2] = ToByte(c.b + d);
            p[3] = 255;
        }
    }
    texture.Apply();
}

struct Look {
    const char* name;
    bool detailed;  // lines or edges: more pixels
    void (*paint)(Engine::Texture& texture);
};

const Look kLooks[] = {
    {"Slate", false, Paint<SlateGradient>},    {"Midnight", false, Paint<MidnightBlue>},
    {"Studio", false, Paint<StudioGrey>},      {"Dusk", false, Paint<WarmDusk>},
    {"Forest", false, Paint<Forest>},          {"Checker", true, Paint<SoftChecker>},
    {"Blueprint", true, Paint<BlueprintGrid>}, {"Sunrise", false, Paint<Sunrise>},
    {"Charcoal", false, Paint<SlateVignette>},
};
// The default comes last, after the eight a person may prefer to it.
static_assert(std::size(kLooks) == size_t(ThemeManager::kDefaultThemeIndex) + 1);

ThemePanel& BuildThemePanel(const UiKit& ui, ThemeManager& manager,
                            const std::vector<std::shared_ptr<Engine::Texture>>& pictures) {
    constexpr int kColumns = 3;
    constexpr glm::vec2 kCell{176.0f, 130.0f};
    constexpr glm::vec2 kGap{16.0f, 14.0f};
    constexpr glm::vec2 kPreview{160.0f, 90.0f};
    const int rows = (int(pictures.size()) + kColumns - 1) / kColumns;
    const glm::vec2 card{kColumns * kCell.x + (kColumns - 1) * kGap.x + 48.0f,
                         float(rows) * kCell.y + float(rows - 1) * kGap.y + 176.0f};

    SceneObject& object = ui.runtime.CreateObject("SelectThemePanel");
    SceneObject& cardObject = ui.ModalPanel(object, card, "Background");
    auto& panel = object.AddComponent<ThemePanel>();
    panel.themes = &manager;
    const float top = card.y * 0.5f - 70.0f;
    for (size_t n = 0; n < pictures.size(); ++n) {
        const int column = int(n) % kColumns, row = int(n) / kColumns;
        const glm::vec2 at{(float(column) - float(kColumns - 1) * 0.5f) * (kCell.x + kGap.x),
                           top - kCell.y * 0.5f - float(row) * (kCell.y + kGap.y)};
        SceneObject& button = ui.TextButton(cardObject.transform(), "Theme" + std::to_string(n), "", at, kCell,
                                            "ThemeManager.ChangeTheThemeWithIndex", kButtonColor, int(n));
        // The mark: an accent frame round the preview.
        SceneObject& frame = ui.runtime.CreateObject("Mark", &button.transform());
        ui.Place(frame, {0.5f, 0.5f}, {0.0f, 14.0f}, kPreview + glm::vec2(8.0f));
        auto& frameImage = frame.AddComponent<Engine::Image>();
        frameImage.raycastTarget = false;
        SceneObject& preview = ui.runtime.CreateObject("Preview", &button.transform());
        ui.Place(preview, {0.5f, 0.5f}, {0.0f, 14.0f}, kPreview);
        Engine::Sprite sprite = Engine::Sprite::Whole(pictures[n]);
        if (pictures[n]) sprite.rect = ThemePreviewRect(*pictures[n]);
        preview.AddComponent<Engine::Image>(sprite).raycastTarget = false;
        // TextButton's label fills the button; this one sits under the preview.
        if (auto* label = button.GetComponentInChildren<Engine::Text>()) {
            label->text = ThemeName(int(n));
            label->fontSize = 17;
            ui.Place(label->gameObject(), {0.5f, 0.0f}, {0.0f, 17.0f}, {kCell.x - 12.0f, 24.0f});
        }
        auto& mark = button.AddComponent<Main::View::CircleButton>();
        mark.selectorRing = &frameImage;
        mark.selectColor = kAccent;
        mark.defultColorColor = Color(kAccent.r, kAccent.g, kAccent.b, 0.0f);
        mark.MarkDeselected();
        panel.themeButtons.push_back(&mark);
    }
    ui.TextButton(cardObject.transform(), "ThemeClose", "Close", {0.0f, -card.y * 0.5f + 50.0f}, {160.0f, 44.0f},
                  "ThemePanel.Close", kAccent);
    ui.EscapeCalls(object, "ThemePanel.Close");
    object.SetActive(false);
    return panel;
}

// The backdrop's quad: from the camera that carries it, big enough for the widest window.
glm::vec2 BackdropSize(const SceneObject& backdrop) {
    float distance = backdrop.transform().localPosition().z;
    float fieldOfView = 50.0f;
    if (const Engine::Transform* parent = backdrop.transform().parent()) {
        if (auto* camera = parent->gameObject().GetComponent<Engine::Camera>()) fieldOfView = camera->fieldOfView;
    }
    float height = 2.0f * kMargin * distance * std::tan(glm::radians(fieldOfView) * 0.5f);
    return {height * kWidest, height};
}

}  // namespace

int ThemeCount() { return int(std::size(kLooks)); }

const char* ThemeName(int index) { return index >= 0 && index < ThemeCount() ? kLooks[index].name : ""; }

std::shared_ptr<Engine::Texture> MakeThemeTexture(int index) {
    if (index < 0 || index >= ThemeCount()) return nullptr;
    const Look& look = kLooks[index];
    const int height = look.detailed ? 128 : 64;
    auto texture = std::make_shared<Engine::Texture>(int(float(height) * kWidest), height);
    texture->name = std::string("theme ") + look.name;
    texture->filterMode = Engine::FilterMode::Bilinear;
    look.paint(*texture);
    return texture;
}

Engine::Rect ThemePreviewRect(const Engine::Texture& texture) {
    const float w = float(texture.width()), h = float(texture.height());
    const float width = w * kPreviewAspect / (kMargin * kWidest), height = h / kMargin;
    return {(w - width) * 0.5f, (h - height) * 0.5f, width, height};
}

void BuildThemes(const UiKit& ui, EditorParts& parts) {
    Engine::Runtime& runtime = ui.runtime;
    auto& manager = runtime.CreateObject("ThemeManager").AddComponent<ThemeManager>();
    std::vector<std::shared_ptr<Engine::Texture>> pictures;
    for (int n = 0; n < ThemeCount(); ++n) {
        pictures.push_back(MakeThemeTexture(n));
        auto material = std::make_shared<Engine::Material>(std::string("theme ") + ThemeName(n),
                                                           Engine::Material::Shading::Textured);
        material->mainTexture = pictures.back();
        manager.colorThemes.push_back({std::move(material)});
    }
    if (parts.backdrop) {
        // On a child, so that the collider keeps its own size and ray casts are what they were.
        SceneObject& quad = runtime.CreateObject("BackdropQuad", &parts.backdrop->transform());
        glm::vec2 size = BackdropSize(*parts.backdrop);
        quad.transform().SetLocalScale({size.x, size.y, 1.0f});
        manager.BGMR = &quad.AddComponent<Engine::MeshRenderer>(
            Engine::Mesh::Quad(), manager.colorThemes[size_t(ThemeManager::kDefaultThemeIndex)].GridMaterial);
    } else {
        Engine::Log::Error("the scene has no backdrop: themes show nothing");
    }
    parts.themeManager = &manager;
    parts.selectThemePanel = &BuildThemePanel(ui, manager, pictures).gameObject();
}

void RegisterThemeOperations(Engine::Runtime& runtime, const EditorParts& parts) {
    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    ThemePanel* panel = parts.selectThemePanel ? parts.selectThemePanel->GetComponent<ThemePanel>() : nullptr;
    if (ThemeManager* manager = parts.themeManager) {
        Engine::WeakRef<ThemePanel> marks(panel);
        CheckRegistered(registry.Register("ThemeManager.ChangeTheThemeWithIndex", *manager,
                                          std::function<void(int)>([manager, marks](int index) {
                                              manager->ChangeTheThemeWithIndex(index);
                                              if (ThemePanel* shown = marks.get()) shown->Refresh();
                                          })));
    }
    if (panel) CheckRegistered(registry.Register("ThemePanel.Close", *panel, &ThemePanel::Close));
}

const std::vector<OperationInfo>& ThemeOperationList() {
    static const std::vector<OperationInfo> list = {
        {"ThemeManager.ChangeTheThemeWithIndex", "theme 0-8",
         "background theme N (0 slate, 1 midnight, 2 studio, 3 dusk, 4 forest, 5 checker, 6 blueprint, 7 sunrise, "
         "8 charcoal, the default); remembered"},
        {"ThemePanel.Close", "", "close the background panel"},
    };
    return list;
}

nlohmann::json ThemeState(const EditorParts& parts) {
    nlohmann::json state;
    state["index"] = parts.themeManager ? nlohmann::json(parts.themeManager->ThemeIndex()) : nlohmann::json();
    state["panelVisible"] = parts.selectThemePanel && parts.selectThemePanel->activeSelf();
    return state;
}

}  // namespace Scenes
