// Frames drawn by the window backend through a real GL context (SDL's offscreen driver, so no
// display is needed), read back and sampled where the scene and the UI put things.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <SDL_hints.h>

#include "engine/backend/GuiBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The colour SetUp gives the main camera, so finding it at a sampled point means that nothing was
// drawn there.
const Color kBackground{0.1f, 0.2f, 0.3f, 1.0f};

Color32 Byte(Color c) { return c.ToColor32(); }

::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 3) {
    // Each channel is judged separately and a difference equal to the tolerance still passes:
    // against 128, 125 is near and 124 is not. The slack absorbs rounding, since a channel of 0.5
    // is 127.5 in bytes.
    auto off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        // The casts to int make the stream print numbers; a uint8_t would come out as a character.
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "," << int(actual.a)
               << ") expected (" << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ","
               << int(expected.a) << ")";
    }
    return ::testing::AssertionSuccess();
}

// Fixture with a 320 by 240 window, a runtime attached to it and one camera looking at the z = 0
// plane. Tests add tiles and widgets, call Frame() to draw and read back, then sample the result
// with At or AtWorld.
struct GlScreenshot : ::testing::Test {
    std::unique_ptr<GuiBackend> backend;
    Runtime runtime;  // after the backend, so it goes first
    // Not owned: it points at the component SetUp adds to the runtime's scene, and stays null when
    // SetUp skips.
    Camera* camera = nullptr;
    // Shared by the tiles that bring no material of their own, which is what lets a hundred of
    // them go out as one batch in the repainting test.
    std::shared_ptr<Material> vertexColored = std::make_shared<Material>("tiles");

    void SetUp() override {
        // Tests never depend on the machine's display unless asked to use it.
        if (!std::getenv("DORVANE_TEST_ON_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        BackendOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        auto created = GuiBackend::Create(options);
        // Skipping returns from SetUp with the backend still null; the test body is then not run,
        // so tests may use the backend unchecked.
        if (!created) GTEST_SKIP() << "no GL context: " << created.error().message;
        backend = std::move(*created);
        backend->Attach(runtime);

        SceneObject& eye = runtime.CreateObject("Main Camera");
        eye.tag = "MainCamera";
        // Ten units back from the z = 0 plane, so a tile at z = -1 is nearer to the camera than
        // one at z = 0.
        eye.transform().SetPosition({0, 0, -10});
        camera = &eye.AddComponent<Camera>();
        camera->backgroundColor = kBackground;
    }

    // The quad is one unit wide and centred on its object, so size is the tile's width in world
    // units: size 4 at the origin spans -2 to 2. The colour goes into the tile's own mesh, so
    // repainting one tile leaves the others as they are.
    MeshRenderer& AddTile(glm::vec3 position, float size, Color color, std::shared_ptr<Material> material = nullptr) {
        SceneObject& object = runtime.CreateObject("tile");
        object.transform().SetPosition(position);
        object.transform().SetLocalScale({size, size, 1});
        auto& renderer = object.AddComponent<MeshRenderer>(Mesh::Quad(), material ? material : vertexColored);
        renderer.mesh->SetAllColors(color);
        return renderer;
    }

    // The one anchor serves as both anchors and as the pivot, so position is the offset from a
    // corner of the parent to the same corner of the widget. Anchor {0, 1}, position {10, -10} and
    // size {60, 40} in a window 240 high cover x 10 to 70 and y 190 to 230, counted from the
    // bottom.
    RectTransform& AddWidget(Transform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        SceneObject& object = runtime.CreateObject("widget", &parent);
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetAnchors(anchor, anchor);
        rect.pivot = anchor;
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }

    // Draws one frame and returns its pixels. The capture has to come between Step and Present,
    // because once presented the frame can no longer be read. A failed capture is recorded as a
    // test failure and gives an empty image; ASSERT_TRUE cannot be used in a function that returns
    // a value.
    DecodedImage Frame() {
        runtime.Step(1.0f / 60);
        auto frame = backend->CaptureFrame();
        EXPECT_TRUE(frame) << frame.error().message;
        backend->Present();
        return frame ? *frame : DecodedImage{};
    }

    // A screen point (pixels, bottom-left origin) in a top-down frame.
    static Color32 At(const DecodedImage& frame, glm::vec2 screen) {
        // The clamp keeps a point on the far edge inside the picture: x = 320 in a frame 320 wide
        // reads column 319.
        int x = std::clamp(int(screen.x), 0, frame.width - 1);
        // Flips the vertical axis: in a frame 240 high, screen y 0 is the last row, 239, and y 235
        // is row 4.
        int y = std::clamp(frame.height - 1 - int(screen.y), 0, frame.height - 1);
        // Four bytes a pixel, with rows following each other without gaps. The casts do the
        // multiplication in size_t rather than int.
        const uint8_t* p = frame.rgba.data() + (size_t(y) * size_t(frame.width) + size_t(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    // Projects through the main camera, so it suits points as that camera shows them; the overlay
    // camera's test converts through the overlay itself.
    Color32 AtWorld(const DecodedImage& frame, glm::vec3 world) {
        return At(frame, glm::vec2(camera->WorldToScreenPoint(world)));
    }

    // Keeps a picture for a person to look at, and does nothing unless DORVANE_SHOT_DIR is set.
    // The folder has to exist already, as the stream creates none. A failed encoding marks the
    // test as failed but returns from this function alone, so the caller's checks still run.
    static void Save(const DecodedImage& frame, const std::string& name) {
        const char* folder = std::getenv("DORVANE_SHOT_DIR");
        if (!folder) return;
        auto png = EncodePng(frame);
        ASSERT_TRUE(png) << png.error().message;
        std::ofstream out(std::filesystem::path(folder) / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    }
};

TEST_F(GlScreenshot, DrawsCameraBackgroundTilesImageAndText) {
    const struct {
        glm::vec3 position;
        Color color;
    } tiles[] = {
        {{-3, 0, 0}, {1.0f, 0.0f, 0.0f}},
        {{0, 0, 0}, {0.0f, 1.0f, 0.0f}},
        {{3, 0, 0}, {0.2f, 0.4f, 1.0f}},
    };
    // Tiles two units wide with centres three apart leave a gap of one unit between neighbours.
    for (const auto& tile : tiles) AddTile(tile.position, 2.0f, tile.color);

    auto& canvas = runtime.CreateObject("canvas").AddComponent<Canvas>();
    auto& panel = AddWidget(canvas.transform(), {0, 1}, {10, -10}, {60, 40});
    panel.gameObject().AddComponent<Image>().color = {1.0f, 0.5f, 0.0f};
    auto& label = AddWidget(canvas.transform(), {0, 0}, {10, 10}, {200, 40});
    auto& text = label.gameObject().AddComponent<Text>("Dorvane");
    text.fontSize = 28;
    // Checked before drawing, so that a machine without the font fails here with the remedy
    // instead of later with too few bright pixels.
    ASSERT_NE(text.ResolvedFont(), nullptr) << "scripts/setup installs fonts-dejavu-core";

    DecodedImage frame = Frame();
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    Save(frame, "backend-shot.png");

    // The top right corner, away from the panel at the top left and the label at the bottom left.
    EXPECT_TRUE(Near(At(frame, {kWidth - 5, kHeight - 5}), Byte(kBackground)));
    EXPECT_TRUE(Near(At(frame, {kWidth / 2, kHeight - 20}), Byte(kBackground)));
    for (const auto& tile : tiles) {
        EXPECT_TRUE(Near(AtWorld(frame, tile.position), Byte(tile.color))) << tile.position.x;
        // Half a tile out is the background again.
        EXPECT_TRUE(Near(AtWorld(frame, tile.position + glm::vec3(0, 1.3f, 0)), Byte(kBackground)));
    }
    // The panel's green of 0.5 is 127.5 in bytes, hence 128 within the tolerance.
    EXPECT_TRUE(Near(At(frame, panel.GetScreenRect().center()), {255, 128, 0, 255}));

    Rect area = text.GetScreenRect();
    // Where a stroke falls depends on the font, so white pixels are counted over the label's whole
    // rectangle instead of sampling fixed points. The dark background, about (26, 51, 77), cannot
    // pass the threshold of 200, and neither can the dimmer edges of the glyphs.
    int bright = 0;
    for (int y = int(area.yMin()); y < int(area.yMax()); ++y) {
        for (int x = int(area.xMin()); x < int(area.xMax()); ++x) {
            Color32 c = At(frame, {float(x), float(y)});
            if (c.r > 200 && c.g > 200 && c.b > 200) ++bright;
        }
    }
    EXPECT_GT(bright, 60) << "the glyphs of 'Dorvane' should be drawn in white";
}

TEST_F(GlScreenshot, TexturedQuadShowsItsTexelsAndTheirChanges) {
    auto texture = std::make_shared<Texture>(2, 2);
    // Nearest-texel sampling gives each texel a flat square of its colour; smoothing would blend
    // neighbours across a quad this much larger than its texture.
    texture->filterMode = FilterMode::Point;
    const Color texels[2][2] = {{Color::Red(), Color::Green()}, {Color::Blue(), Color::White()}};  // [y][x]
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) texture->SetPixel(x, y, texels[y][x]);
    }
    texture->Apply();
    auto material = std::make_shared<Material>("picture", Material::Shading::Textured);
    material->mainTexture = texture;
    AddTile({0, 0, 0}, 4.0f, Color::White(), material);

    DecodedImage frame = Frame();
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            // The quad spans -2 to 2 and each texel covers two units, so their centres lie at -1
            // and 1. Texture row 0 is the bottom one.
            glm::vec3 centre(x == 0 ? -1.0f : 1.0f, y == 0 ? -1.0f : 1.0f, 0.0f);
            EXPECT_TRUE(Near(AtWorld(frame, centre), Byte(texels[y][x]))) << x << "," << y;
        }
    }

    // Changes one texel of a texture that has been drawn already, so the renderer has to refresh
    // its copy; the opposite corner must stay white.
    texture->SetPixel(0, 0, {1.0f, 1.0f, 0.0f});
    texture->Apply();
    material->color = {1.0f, 1.0f, 1.0f, 1.0f};
    frame = Frame();
    EXPECT_TRUE(Near(AtWorld(frame, {-1, -1, 0}), {255, 255, 0, 255}));
    EXPECT_TRUE(Near(AtWorld(frame, {1, 1, 0}), {255, 255, 255, 255}));

    // The material's colour is read every frame.
    material->color = {0.5f, 0.5f, 0.5f, 1.0f};
    frame = Frame();
    // A white texel times 0.5 is 127.5, so grey 128; alpha stays opaque because the material's
    // alpha is 1.
    EXPECT_TRUE(Near(AtWorld(frame, {1, 1, 0}), {128, 128, 128, 255}));

    // Once nothing holds the texture, its GL copy goes too.
    EXPECT_EQ(backend->renderer().cachedTextures(), 1u);
    // The material and the local variable are the two owners here, and both have to let go. The
    // count drops after another frame is drawn, which is why Frame() follows.
    material->mainTexture.reset();
    texture.reset();
    Frame();
    EXPECT_EQ(backend->renderer().cachedTextures(), 0u);
}

TEST_F(GlScreenshot, AChangedBlockUploadsOnlyThatBlockAndShows) {
    auto texture = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, Color::Blue());
    }
    texture->Apply();
    auto material = std::make_shared<Material>("picture", Material::Shading::Textured);
    material->mainTexture = texture;
    // At 6.4 units for 64 texels, each texel is 0.1 units wide, which texelCentre below relies on.
    AddTile({0, 0, 0}, 6.4f, Color::White(), material);
    Frame();
    // The first drawing sends the whole picture at four bytes a texel, 16384 bytes.
    EXPECT_EQ(backend->renderer().lastFrame().textureBytesUploaded, 64u * 64u * 4u);

    // One texel, then two apart in one frame: their bounding block goes up, nothing else.
    texture->SetPixel(10, 20, Color::Red());
    texture->ApplyRegion(10, 20, 1, 1);
    DecodedImage frame = Frame();
    EXPECT_EQ(backend->renderer().lastFrame().textureBytesUploaded, 4u);
    EXPECT_EQ(backend->renderer().lastFrame().textureRegionUploads, 1u);
    // World position of a texel's middle, counted from the quad's lower left corner at -3.2: texel
    // (10, 20) is at (-2.15, -1.15).
    auto texelCentre = [](int x, int y) { return glm::vec3(-3.2f + 0.1f * (x + 0.5f), -3.2f + 0.1f * (y + 0.5f), 0); };
    EXPECT_TRUE(Near(AtWorld(frame, texelCentre(10, 20)), {255, 0, 0, 255}));
    // Two texels to the right of the red one, still blue: the small upload landed in its own
    // place.
    EXPECT_TRUE(Near(AtWorld(frame, texelCentre(12, 20)), {0, 0, 255, 255}));

    texture->SetPixel(30, 40, Color::Green());
    texture->ApplyRegion(30, 40, 1, 1);
    texture->SetPixel(33, 41, Color::Green());
    texture->ApplyRegion(33, 41, 1, 1);
    frame = Frame();
    // The box around (30, 40) and (33, 41) spans columns 30 to 33 and rows 40 to 41, so 4 by 2
    // texels at 4 bytes, 32 in all.
    EXPECT_EQ(backend->renderer().lastFrame().textureBytesUploaded, 4u * 2u * 4u);
    EXPECT_TRUE(Near(AtWorld(frame, texelCentre(33, 41)), {0, 255, 0, 255}));
    // The red texel of the earlier frame lies outside that box and must survive the update.
    EXPECT_TRUE(Near(AtWorld(frame, texelCentre(10, 20)), {255, 0, 0, 255}));

    // A whole-picture Apply still sends it all.
    texture->Apply();
    Frame();
    EXPECT_EQ(backend->renderer().lastFrame().textureBytesUploaded, 64u * 64u * 4u);
}

TEST_F(GlScreenshot, ErasedTileShowsWhatIsBehindIt) {
    // In front of a green tile, drawn before it and after it: neither order hides the green.
    AddTile({0, 1, -1}, 1.0f, Color::Clear());
    // Spans -2 to 2, so it lies behind both clear tiles at y = 1 and y = -1. A clear tile that
    // wrote depth would make the green fail the depth test when drawn after it.
    AddTile({0, 0, 0}, 4.0f, Color::Green());
    AddTile({0, -1, -1}, 1.0f, Color::Clear());
    AddTile({3, 0, -1}, 1.0f, Color::Clear());    // in front of nothing
    AddTile({-3, 0, -1}, 1.0f, {1, 0, 0, 0.5f});  // half see-through, over the background

    DecodedImage frame = Frame();
    EXPECT_TRUE(Near(AtWorld(frame, {0, 1, -1}), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(AtWorld(frame, {0, -1, -1}), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(AtWorld(frame, {3, 0, -1}), Byte(kBackground)));
    Color32 half = AtWorld(frame, {-3, 0, -1});
    Color32 background = Byte(kBackground);
    // Half red over the background of about (26, 51, 77) gives (140, 25, 38). The frame itself
    // stays opaque, so alpha is 255 and not the tile's half.
    EXPECT_TRUE(
        Near(half, {uint8_t((255 + background.r) / 2), uint8_t(background.g / 2), uint8_t(background.b / 2), 255}));
}

TEST_F(GlScreenshot, RepaintingUploadsOnlyThatTile) {
    std::vector<MeshRenderer*> tiles;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            // Stored column by column, so index i * 10 + j is the tile at column i, row j. Index
            // 37 is column 3, row 7, at (-1.5, 2.5), and 38 is the tile right above it.
            tiles.push_back(&AddTile({-4.5f + float(i), -4.5f + float(j), 0}, 0.9f, Color::White()));
        }
    }
    Frame();
    // A reference, not a copy: the checks below read the figures of the latest frame through it
    // after each call to Frame().
    const GlRenderer::FrameStats& stats = backend->renderer().lastFrame();
    EXPECT_EQ(stats.sceneBatches, 1);
    EXPECT_EQ(stats.drawCalls, 1);  // all hundred tiles, no UI

    Frame();
    // Nothing changed since the previous frame, so no vertices are sent again.
    EXPECT_EQ(stats.sceneBytesUploaded, 0u);

    MeshRenderer& painted = *tiles[37];
    painted.mesh->SetAllColors(Color::Red());
    DecodedImage frame = Frame();
    // One quad has four corners, so repainting a tile costs four vertices out of the four hundred
    // in the batch.
    EXPECT_EQ(stats.sceneBytesUploaded, 4 * sizeof(SceneBatcher::Vertex));
    EXPECT_TRUE(Near(AtWorld(frame, painted.transform().position()), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(AtWorld(frame, tiles[38]->transform().position()), {255, 255, 255, 255}));

    // Moving it rewrites its positions only; hiding it rebuilds the batch without it.
    painted.transform().SetPosition(painted.transform().position() + glm::vec3(0, 0, -1));
    Frame();
    EXPECT_EQ(stats.sceneBytesUploaded, 4 * sizeof(SceneBatcher::Vertex));
    painted.gameObject().SetActive(false);
    frame = Frame();
    // The place of tile 37, column 3 and row 7, written out; with the tile hidden the background
    // shows there.
    EXPECT_TRUE(Near(AtWorld(frame, {-4.5f + 3, -4.5f + 7, 0}), Byte(kBackground)));
}

TEST_F(GlScreenshot, CamerasDrawInDepthOrderIntoTheirRectangles) {
    AddTile({0, 0, 0}, 2.0f, Color::Green());
    SceneObject& second = runtime.CreateObject("overlay camera");
    second.transform().SetPosition({0, 0, -10});
    auto& overlay = second.AddComponent<Camera>();
    // The right half of the window as fractions of its size: from x = 160 to the right edge, at
    // full height.
    overlay.rect = {0.5f, 0.0f, 0.5f, 1.0f};
    overlay.backgroundColor = {0.5f, 0.0f, 0.5f, 1.0f};
    overlay.depth = 1.0f;
    // The lower depth draws first. This camera fills the whole window, so drawing it second would
    // wipe out the overlay's half.
    camera->depth = -1.0f;

    DecodedImage frame = Frame();
    EXPECT_TRUE(Near(At(frame, {10, 10}), Byte(kBackground)));
    EXPECT_TRUE(Near(At(frame, {kWidth - 10, 10}), {128, 0, 128, 255}));
    // The tile is in the middle of each camera's own rectangle.
    EXPECT_TRUE(Near(At(frame, glm::vec2(overlay.WorldToScreenPoint({0, 0, 0}))), {0, 255, 0, 255}));
}

TEST_F(GlScreenshot, WithoutCamerasTheFrameIsTheDefaultBackground) {
    camera->gameObject().SetActive(false);
    DecodedImage frame = Frame();
    // Takes the expected colour from a freshly built Camera, so the test follows the default if
    // that changes.
    EXPECT_TRUE(Near(At(frame, {kWidth / 2, kHeight / 2}), Byte(Camera().backgroundColor)));
}

TEST_F(GlScreenshot, ResizingTheWindowResizesTheScreenAndTheFrame) {
    AddTile({0, 0, 0}, 2.0f, Color::Red());
    // Draws once at the old size, so that what follows tests a change of size and not the first
    // setup.
    Frame();
    SDL_SetWindowSize(backend->nativeWindow(), 200, 100);
    // One frame must be enough: the new size has to reach the screen before this frame is drawn,
    // and its capture must match.
    DecodedImage frame = Frame();
    EXPECT_EQ(runtime.screen().width, 200);
    EXPECT_EQ(runtime.screen().height, 100);
    EXPECT_EQ(runtime.screen().dpiScale, 1.0f);
    ASSERT_EQ(frame.width, 200);
    ASSERT_EQ(frame.height, 100);
    EXPECT_TRUE(Near(At(frame, {100, 50}), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(frame, {5, 5}), Byte(kBackground)));
}

TEST_F(GlScreenshot, CaptureNeedsADrawnFrame) {
    // Nothing has been drawn yet, so the capture must report an error rather than return a
    // picture.
    EXPECT_FALSE(backend->CaptureFrame());
    runtime.Step(1.0f / 60);
    EXPECT_TRUE(backend->CaptureFrame());
    backend->Present();
    // Presenting gives the frame away; another Step is needed before the next capture.
    EXPECT_FALSE(backend->CaptureFrame());
}

TEST_F(GlScreenshot, WindowEventsReachInputInDrawablePixels) {
    runtime.Step(1.0f / 60);
    ASSERT_EQ(runtime.screen().width, kWidth);
    ASSERT_EQ(runtime.screen().height, kHeight);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 30;
    press.button.y = 40;
    // SDL copies the event into its queue, and the next Step takes it from there.
    SDL_PushEvent(&press);
    runtime.Step(1.0f / 60);
    Input& input = runtime.GetService<Input>();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // SDL counts y down from the top and Input counts up from the bottom, so 40 becomes 240 - 40 =
    // 200.
    EXPECT_EQ(input.mousePosition(), glm::vec2(30, kHeight - 40));

    EXPECT_FALSE(backend->closeRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The request shows up after a Step has gone through the queue, not at the moment of the push.
    runtime.Step(1.0f / 60);
    EXPECT_TRUE(backend->closeRequested());
}

// Opening the window where there is no display, with and without a driver chosen in the
// environment.
struct GlBackendFallback : ::testing::Test {
    std::string savedDriver, savedDisplay, savedWayland;
    // Tell a variable that was not set from one set to an empty string, which the saved strings
    // alone cannot.
    bool hadDriver = false, hadDisplay = false, hadWayland = false;

    // Copies the value before removing the variable, because the pointer from getenv may not
    // outlive unsetenv.
    static void Save(const char* name, std::string& value, bool& had) {
        const char* current = std::getenv(name);
        had = current != nullptr;
        if (current) value = current;
        unsetenv(name);
    }
    // A variable that was not set before is left alone. This also makes TearDown harmless after a
    // skipped SetUp, when nothing was saved or removed.
    static void Restore(const char* name, const std::string& value, bool had) {
        if (had) setenv(name, value.c_str(), 1);
    }
    void SetUp() override {
        if (std::getenv("DORVANE_TEST_ON_DISPLAY")) GTEST_SKIP() << "needs to hide the display";
        // GlScreenshot's SetUp leaves this set to offscreen for the rest of the process, which
        // would count here as a driver chosen in the environment.
        Save("SDL_VIDEODRIVER", savedDriver, hadDriver);
        Save("DISPLAY", savedDisplay, hadDisplay);
        Save("WAYLAND_DISPLAY", savedWayland, hadWayland);
    }
    void TearDown() override {
        // SDL hints last as long as the process, so the x11 hint of one test would otherwise steer
        // the windows opened by later ones.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        Restore("SDL_VIDEODRIVER", savedDriver, hadDriver);
        Restore("DISPLAY", savedDisplay, hadDisplay);
        Restore("WAYLAND_DISPLAY", savedWayland, hadWayland);
    }
};

TEST_F(GlBackendFallback, WithoutADisplayDrawsOffscreen) {
    // A desktop driver that cannot start here, as on a machine without a screen.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // Has to exist before Create, which logs the message looked for below.
    Log::Capture log;
    auto created = GuiBackend::Create({});
    ASSERT_TRUE(created) << created.error().message;
    EXPECT_EQ((*created)->videoDriver(), "offscreen");
    EXPECT_TRUE(log.Contains(Log::Level::Info, "no display: drawing offscreen"));
    EXPECT_EQ((*created)->drawableSize(), glm::ivec2(1280, 720));
}

TEST_F(GlBackendFallback, ADriverChosenInTheEnvironmentIsNotOverruled) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    Log::Capture log;
    auto created = GuiBackend::Create({});
    ASSERT_FALSE(created);
    EXPECT_NE(created.error().message.find("SDL video"), std::string::npos) << created.error().message;
    // The failure is reported as it is, with no quiet switch to the offscreen driver.
    EXPECT_FALSE(log.Contains("offscreen"));
    // TearDown puts back a value that was there before but does not remove one, so the test clears
    // its own.
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace Engine
