/*
 * Builds the demo scene from code: a camera, the tilted board of tiles and a canvas with a title,
 * an icon and the recolour button. Build runs the steps in that order, with the board before the
 * canvas, because the button is bound by name to the operation that DemoBoard registers. Options
 * sets the size of the grid, the click sound and the number of extra widgets.
 */
#include "scenes/DemoScene.h"

#include <algorithm>
#include <memory>

#include "engine/core/OperationRegistry.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/DemoBoard.h"

namespace Demo {
namespace {

using Engine::Color;

// clang-format off
const Color kPalette[] = {
    {0.90f, 0.30f, 0.24f}, {0.95f, 0.61f, 0.07f}, {0.95f, 0.85f, 0.25f}, {0.18f, 0.80f, 0.44f},
    {0.10f, 0.74f, 0.61f}, {0.20f, 0.60f, 0.86f}, {0.61f, 0.35f, 0.71f}, {0.93f, 0.94f, 0.95f},
};
// clang-format on

Engine::RectTransform& AddRect(Engine::SceneObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    // Uses the anchor as pivot as well, so positions count inwards from the matching edge: anchor
    // {0.5, 1} with y = -24 puts the top of the title 24 units below the top of the canvas.
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.pivot = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

Engine::Text& AddLabel(Engine::Runtime& runtime, Engine::Transform& parent, const char* name, std::string text,
                       int fontSize) {
    Engine::SceneObject& object = runtime.CreateObject(name, &parent);
    object.AddComponent<Engine::RectTransform>().FillParent();
    auto& label = object.AddComponent<Engine::Text>(std::move(text));
    label.fontSize = fontSize;
    label.alignment = Engine::TextAnchor::MiddleCenter;
    // The label covers its whole parent, so it must not take the pointer itself; clicks go to the
    // button or swatch behind it.
    label.raycastTarget = false;
    return label;
}

void BuildBoard(Engine::Runtime& runtime, const Options& options) {
    Engine::SceneObject& boardObject = runtime.CreateObject("DemoBoard");
    boardObject.transform().SetLocalEulerAngles({10, -20, 0});
    auto& board = boardObject.AddComponent<DemoBoard>();
    // At least one column and one row, so that the divisions for the pitch below never meet a
    // zero.
    board.columns = std::max(1, options.columns);
    board.rows = std::max(1, options.rows);
    board.palette.assign(std::begin(kPalette), std::end(kPalette));
    board.paintColor = Color(1.0f, 1.0f, 1.0f);
    board.clickSound = options.clickSound;
    board.audioSource = &boardObject.AddComponent<Engine::AudioSource>();

    // The board fits a 7 x 5 area whatever its tile count; tiles keep a small gap between them.
    const float pitch = std::min(7.0f / float(board.columns), 5.0f / float(board.rows));
    // Centre of tile [0, 0], chosen so that the grid is centred on the board object. With 14
    // columns at pitch 0.5 the centres run from -3.25 to 3.25.
    const glm::vec3 origin(-0.5f * pitch * float(board.columns - 1), -0.5f * pitch * float(board.rows - 1), 0.0f);
    auto material = std::make_shared<Engine::Material>("tiles", Engine::Material::Shading::VertexColor);
    // Rows outside and columns inside gives the order that TileAt relies on, j * columns + i.
    // Swapping the loops would mix up the tiles of any board that is not a single row or column.
    for (int j = 0; j < board.rows; ++j) {
        for (int i = 0; i < board.columns; ++i) {
            Engine::SceneObject& tile = runtime.CreateObject("tile", &boardObject.transform());
            // DemoBoard::Update ignores hits on objects without this tag, so a tile that lacks it
            // cannot be painted.
            tile.tag = "Pixel";
            tile.transform().SetLocalPosition(origin + glm::vec3(pitch * float(i), pitch * float(j), 0.0f));
            tile.transform().SetLocalScale(glm::vec3(pitch * 0.92f, pitch * 0.92f, 1.0f));
            // Each tile gets a mesh of its own, since its colour is stored in the vertices, while
            // one material serves them all.
            auto mesh = Engine::Mesh::Quad();
            mesh->SetAllColors(board.BaseColor(i, j));
            board.tiles.push_back(&tile.AddComponent<Engine::MeshRenderer>(std::move(mesh), material));
            tile.AddComponent<Engine::BoxCollider>(glm::vec3(0.0f), glm::vec3(1.0f, 1.0f, 0.0f));
        }
    }
}

void BuildCanvas(Engine::Runtime& runtime, const Options& options) {
    Engine::SceneObject& canvasObject = runtime.CreateObject("DemoCanvas");
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvas.scaleMode = Engine::Canvas::ScaleMode::ScaleWithScreenSize;
    // Sizes below are in units of this resolution. At 2560 x 1440 both ratios are 2, so everything
    // is drawn twice as large; for other shapes, 0.5 weighs width and height equally.
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.matchWidthOrHeight = 0.5f;
    Engine::Transform& root = canvasObject.transform();

    Engine::SceneObject& title = runtime.CreateObject("Title", &root);
    AddRect(title, {0.5f, 1.0f}, {0.0f, -24.0f}, {600.0f, 56.0f});
    auto& titleText = title.AddComponent<Engine::Text>("Dorvane");
    titleText.fontSize = 40;
    titleText.alignment = Engine::TextAnchor::MiddleCenter;
    // The pointer passes through the title, so it does not count as being over the UI there, which
    // would stop DemoBoard::Update from painting.
    titleText.raycastTarget = false;

    Engine::SceneObject& icon = runtime.CreateObject("DemoIcon", &root);
    AddRect(icon, {0.0f, 1.0f}, {24.0f, -24.0f}, {56.0f, 56.0f});
    auto& iconText = icon.AddComponent<Engine::Text>("\xEF\x87\xBC");  // U+F1FC, the paint brush
    iconText.fontSize = 40;
    iconText.alignment = Engine::TextAnchor::MiddleCenter;
    iconText.color = Color(0.95f, 0.85f, 0.25f);
    // If the icon font cannot be had, the text keeps its default font and the scene is built all
    // the same.
    if (auto icons = runtime.GetService<Engine::FontLibrary>().Icons()) iconText.font = *icons;

    Engine::SceneObject& button = runtime.CreateObject("DemoButton", &root);
    AddRect(button, {0.5f, 0.0f}, {0.0f, 40.0f}, {220.0f, 60.0f});
    auto& background = button.AddComponent<Engine::Image>();
    background.color = Color(0.20f, 0.60f, 0.86f);
    auto& click = button.AddComponent<Engine::Button>();
    Engine::BindOperation(click, runtime.GetService<Engine::OperationRegistry>(), "DemoBoard.Recolor");
    AddLabel(runtime, button.transform(), "Label", "Recolor", 24);

    // Load-test swatches: a column of labelled squares on the right edge, wrapping leftwards.
    constexpr int kPerColumn = 20;
    for (int n = 0; n < options.extraWidgets; ++n) {
        Engine::SceneObject& swatch = runtime.CreateObject("Swatch", &root);
        // The integer division picks the column and the remainder the row. Swatch 45 is in column
        // 2, row 5, at x = -96 and y = -240. A full column of 20 ends 686 units down, still within
        // the 720 of the reference height.
        AddRect(swatch, {1.0f, 1.0f}, {-16.0f - 40.0f * float(n / kPerColumn), -90.0f - 30.0f * float(n % kPerColumn)},
                {36.0f, 26.0f});
        // The palette has 8 colours, so swatch 8 starts again with the first.
        swatch.AddComponent<Engine::Image>().color = kPalette[n % std::size(kPalette)];
        AddLabel(runtime, swatch.transform(), "SwatchLabel", std::to_string(n), 12).color = Color::Black();
    }
}

}  // namespace

void Build(Engine::Runtime& runtime, const Options& options) {
    Engine::SceneObject& cameraObject = runtime.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    // The tiles lie around z = 0, so the camera stands 10 units in front of the board.
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.backgroundColor = Color(0.13f, 0.15f, 0.19f);

    BuildBoard(runtime, options);
    BuildCanvas(runtime, options);
}

}  // namespace Demo
