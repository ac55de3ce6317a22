// Tiles and the parts holding them, the character's layers and panel, cutting rectangles out of
// textures and the stand-alone cell grid.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "EditorPictures.h"
#include "core/BodyPartsViewer.h"
#include "core/PixelVisulizer.h"
#include "core/RootController.h"
#include "core/SkinModel.h"
#include "core/SoundController.h"
#include "core/TextureUtility.h"
#include "engine/core/WeakRef.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/services/Audio.h"
#include "engine/services/AudioClip.h"
#include "engine/services/SilentOutput.h"
#include "engine/ui/Image.h"
#include "scenes/ModelShapes.h"
#include "core/Character.h"
#include "support/GlmExpect.h"

namespace {

using namespace EditorPictures;

using Engine::Color;
using Engine::Color32;

// Tests that build a bare Runtime pass this to RunFrames for a single frame, which is enough for a
// component's start to run and for a requested destruction to take effect.
constexpr float kFrame = 1.0f / 60;

// A colour map whose pixel (x, y) is Unique(x, y).
class UniqueSkin : public Main::View::SkinModel {
public:
    // Each expected colour is worked out from the same formula, so a tile that reads a
    // neighbouring pixel or swaps x and y fails the comparison.
    Color GetColor(int x, int y) const override { return Color::FromColor32(Unique(x, y)); }
    // The colours are computed, so the map is there from the start and no picture has to be loaded
    // before the part reads it.
    bool HasColorMap() const override { return true; }
};

// The renderer pointer is checked first, so a tile without a renderer counts as not shown instead
// of crashing the test.
bool Shown(const Main::View::Pixel& tile) { return tile.myRenderer && tile.myRenderer->enabled(); }

}  // namespace

// Drawing is all or nothing: alpha 1.0 switches the renderer on, while 0.99 already leaves it off.
// The tile is never drawn half transparent.
TEST(PixelGridTile, OnlyAnOpaqueTileIsDrawn) {
    const struct {
        Color color;
        bool shown;
    } cases[] = {{{1.0f, 0.0f, 0.0f, 0.99f}, false},
                 {{1.0f, 0.0f, 0.0f, 1.0f}, true},
                 {Color::Clear(), false},
                 {{0.2f, 0.3f, 0.4f, 0.5f}, false},
                 {Color::White(), true}};
    EditorFixture editor;
    editor.Build();
    Main::View::Pixel& tile = *editor.Part("cape.front").GetPixel(3, 3);
    // One tile runs through all the cases in turn: hidden, shown, hidden, hidden, shown. The
    // renderer therefore has to be switched off again as well as on, which a fresh tile for each
    // case would not prove.
    for (const auto& c : cases) {
        tile.ChangeColor(c.color);
        EXPECT_EQ(Shown(tile), c.shown) << c.color.a;
        // The colour is stored unchanged even when the tile is not drawn, so alpha 0.5 reads back
        // as 0.5.
        EXPECT_EQ(tile.GetColor(), c.color);
    }
}

// The part is built by hand, without the editor, so the rectangle and the model are known exactly.
// Ten columns from x = 11 and sixteen rows from y = 1 cover the pixels 11..20 by 1..16 of the
// skin.
TEST(PixelGridBodyPart, TilesShowTheirRectangleOfTheModel) {
    UniqueSkin skin;
    Engine::Runtime runtime;
    auto& part = runtime.CreateObject("part").AddComponent<Main::View::BodyPart>();
    part.skinX = 11;
    part.skinY = 1;
    part.width = 10;
    part.height = 16;
    part.itemindex = 0;
    part.model = &skin;
    part.pixelTemplate = Scenes::MakePixelTemplate(runtime, 1.0f);

    // Before its start the part has no tiles.
    EXPECT_EQ(part.GetPixel(0, 0), nullptr);
    // A tile that does not exist reads as clear, so callers may ask for a colour at any time
    // without checking for null.
    EXPECT_EQ(part.GetPixelColor(0, 0), Color::Clear());
    // The first frame runs the part's start, which makes the tiles. The rectangle, the model and
    // the template have to be set by then, because the start uses them.
    runtime.RunFrames(1, kFrame);

    ASSERT_TRUE(part.HasPixelsData());
    EXPECT_EQ(part.GetPixelColor(0, 0), Color::FromColor32(Unique(11, 1)));
    // The last tile gives the far corner of the rectangle: 11 + 9 = 20 and 1 + 15 = 16.
    EXPECT_EQ(part.GetPixelColor(9, 15), Color::FromColor32(Unique(20, 16)));
    for (int i = 0; i < part.width; ++i) {
        for (int j = 0; j < part.height; ++j) {
            Main::View::Pixel* tile = part.GetPixel(i, j);
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->GetColor(), Color::FromColor32(Unique(11 + i, 1 + j))) << i << "," << j;
            // A tile that nobody has painted still has the colour it started with, so the default
            // and the current colour agree.
            EXPECT_EQ(tile->GetDefaultColor(), tile->GetColor());
            EXPECT_EQ(tile->parent, &part);
            EXPECT_EQ(tile->i, i);
            EXPECT_EQ(tile->j, j);
        }
    }
    // Neighbouring tiles are 0.2 apart, so with the part at the origin tile (9, 15) is centred at
    // (1.8, 3.0, 0).
    ExpectNear(*part.TileWorldCenter(9, 15), {9 * 0.2f, 15 * 0.2f, 0.0f});
    // Each pair lies one step past an edge. With ten columns and sixteen rows the last valid
    // indices are 9 and 15, so 10 and 16 must already be refused, as must -1.
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {10, 0}, {0, 16}, {10, 16}};
    for (auto [i, j] : outside) {
        EXPECT_EQ(part.GetPixel(i, j), nullptr) << i << "," << j;
        EXPECT_EQ(part.GetPixelColor(i, j), Color::Clear());
        EXPECT_FALSE(part.TileWorldCenter(i, j).has_value());
    }
}

TEST(PixelGridClothing, TheOuterLayerStartsHiddenAndToggles) {
    const char* outer[] = {"headCloth", "bodyCloth", "rightArmCloth", "leftArmCloth", "rightLegCloth", "leftLegCloth"};
    const char* inner[] = {"head", "body", "rightArm", "leftArm", "rightLeg", "leftLeg"};
    // The question goes to a face inside the box, with ActiveInHierarchy, because hiding a box
    // leaves the active flag of its own faces alone.
    auto shown = [](EditorFixture& editor, const std::string& box) {
        return editor.Part(box + ".front").gameObject().ActiveInHierarchy();
    };
    EditorFixture editor;
    editor.Build();
    for (const char* box : outer) EXPECT_FALSE(shown(editor, box)) << box;
    for (const char* box : inner) EXPECT_TRUE(shown(editor, box)) << box;
    editor.Call("ClothingController.ToggleClothing");
    for (const char* box : outer) EXPECT_TRUE(shown(editor, box)) << box;
    // The outer parts were inactive while the editor was built. This step gives them their first
    // frame while shown, in which they make their tiles.
    editor.Step();
    EXPECT_TRUE(editor.Part("headCloth.front").HasPixelsData());
    editor.Call("ClothingController.ToggleClothing");
    for (const char* box : outer) EXPECT_FALSE(shown(editor, box)) << box;
}

TEST(PixelGridBodyPartsViewer, TogglesThePartsAndShowsWhichAreHidden) {
    using Main::View::BodyPartsViewer;
    using Main::View::Character;
    // The pointers to members let one loop reach both the box on the character and its light on
    // the panel. The face is a child of the box and shows that hiding the box really takes its
    // contents along.
    const struct {
        const char* operation;
        Engine::Transform* Character::*part;
        Engine::Image* BodyPartsViewer::*light;
        const char* face;
    } rows[] = {
        {"BodyPartsViewer.ToggleHead", &Character::head, &BodyPartsViewer::head, "head.back"},
        {"BodyPartsViewer.ToggleBody", &Character::body, &BodyPartsViewer::body, "body.back"},
        {"BodyPartsViewer.ToggleLeftArm", &Character::leftArm, &BodyPartsViewer::leftArm, "leftArm.back"},
        {"BodyPartsViewer.ToggleRightArm", &Character::rightArm, &BodyPartsViewer::rightArm, "rightArm.back"},
        {"BodyPartsViewer.ToggleLeftLeg", &Character::leftLeg, &BodyPartsViewer::leftLeg, "leftLeg.back"},
        {"BodyPartsViewer.ToggleRightLeg", &Character::rightLeg, &BodyPartsViewer::rightLeg, "rightLeg.back"},
    };
    EditorFixture editor;
    editor.Build();
    auto& parts = editor.parts();
    // The click needs a clip before it can be played and counted; 64 samples of silence are
    // enough.
    parts.controller->sound->clickSound = std::make_shared<Engine::AudioClip>("click", std::vector<int16_t>(64, 0));
    auto* output = dynamic_cast<Engine::SilentOutput*>(&editor.runtime.GetService<Engine::Audio>().output());
    ASSERT_NE(output, nullptr);

    editor.Call("BodyPartsController.OpenBodyPartsViewer");
    EXPECT_TRUE(parts.bodyPartsViewer->gameObject().activeSelf());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.operation);
        Engine::SceneObject& box = (parts.character->*row.part)->gameObject();
        Engine::Image& light = *(parts.bodyPartsViewer->*row.light);
        EXPECT_EQ(light.color, Color::Green());
        // Each part goes off and then on again, so the next row starts with the whole character
        // shown and its own light still green.
        for (bool shownAfter : {false, true}) {
            // Clicks are compared with the count just before the call, so sounds played earlier in
            // the test do not matter.
            std::size_t clicks = output->playCount();
            editor.Call(row.operation);
            EXPECT_EQ(box.activeSelf(), shownAfter);
            EXPECT_EQ(editor.Part(row.face).gameObject().ActiveInHierarchy(), shownAfter);
            EXPECT_EQ(light.color, shownAfter ? Color::Green() : Color::Red());
            EXPECT_EQ(output->playCount(), clicks + 1);
        }
    }
    editor.Call("BodyPartsViewer.ClickButtonOk");
    EXPECT_FALSE(parts.bodyPartsViewer->gameObject().activeSelf());
}

TEST(PixelGridSubTexture, CutsARectangleThatLiesInside) {
    auto picture = UniquePicture(64, 32);
    // A rectangle is inside when its offset is not negative and offset plus size does not pass 64
    // by 32. For x, 40 + 24 = 64 just fits and 41 + 24 = 65 does not; for y, 10 + 22 = 32 fits and
    // 11 + 22 = 33 does not.
    const struct {
        glm::vec2 offset;
        glm::vec2 size;
        bool inside;
    } cases[] = {
        {{22, 10}, {24, 22}, true},  {{0, 0}, {64, 32}, true},    {{40, 10}, {24, 22}, true},
        {{0, 15}, {22, 17}, true},   {{41, 10}, {24, 22}, false}, {{22, 11}, {24, 22}, false},
        {{-1, 10}, {24, 22}, false}, {{22, -1}, {24, 22}, false}, {{0, 0}, {65, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("at " + std::to_string(int(c.offset.x)) + "," + std::to_string(int(c.offset.y)) + " size " +
                     std::to_string(int(c.size.x)) + "x" + std::to_string(int(c.size.y)));
        auto cut = TextureUtility::GetSubTexture(picture.get(), c.offset, c.size);
        // A rectangle that sticks out by a single pixel gives null; it is neither clipped nor
        // padded.
        if (!c.inside) {
            EXPECT_EQ(cut, nullptr);
            continue;
        }
        ASSERT_NE(cut, nullptr);
        ASSERT_EQ(cut->width(), int(c.size.x));
        ASSERT_EQ(cut->height(), int(c.size.y));
        for (int x = 0; x < cut->width(); ++x) {
            for (int y = 0; y < cut->height(); ++y) {
                // Pixel (0, 0) of the cut is the pixel at the offset, and both axes keep their
                // direction. The cut at (22, 10) therefore starts with source pixel (22, 10).
                ASSERT_EQ(cut->GetPixel32(x, y), Unique(int(c.offset.x) + x, int(c.offset.y) + y)) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(TextureUtility::GetSubTexture(nullptr, {0, 0}, {1, 1}), nullptr);
}

TEST(PixelGridVisualizer, PlacesTintsAndRemovesItsCells) {
    Engine::Runtime runtime;
    auto mesh = Engine::Mesh::Quad();
    auto material = std::make_shared<Engine::Material>("cell", Engine::Material::Shading::Color);
    auto& grid = runtime.CreateObject("grid").AddComponent<PixelVisulizer>();
    // Both sizes are odd, so the grid has a true middle cell. They must be set before the first
    // frame, in which the grid builds its cells.
    grid.gridSizeX = 3;
    grid.gridSizeY = 17;
    grid.cellSize = 1.0f;
    // The grid calls this once for each cell and passes the parent to hang it on. All the cells
    // are given the same material, which is what makes the check for separate tinting further down
    // meaningful.
    grid.CellTemplate = [&](Engine::Transform& parent) -> Engine::SceneObject& {
        Engine::SceneObject& cell = runtime.CreateObject("cell", &parent);
        cell.AddComponent<Engine::MeshRenderer>(mesh, material);
        return cell;
    };
    runtime.RunFrames(1, kFrame);

    ASSERT_EQ(grid.Pixelreference.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(grid.Pixelreference[size_t(i)].size(), 17u);
        for (int j = 0; j < 17; ++j) {
            // The grid is centred on its own origin: with a cell size of 1, columns run from -1 to
            // 1 and rows from -8 to 8, so cell (1, 8) sits at zero.
            ExpectNear(grid.Pixelreference[size_t(i)][size_t(j)]->transform().position(),
                       {float(i - 1), float(j - 8), 0.0f});
        }
    }

    auto picture = UniquePicture(3, 17);
    // Two transparent pixels, one with red left in its channels and one all zero. Both cells must
    // turn white, so alpha alone decides and the hidden red must not come through.
    picture->SetPixel32(1, 4, {200, 10, 10, 0});
    picture->SetPixel32(2, 16, {0, 0, 0, 0});
    grid.capeTexture = picture;
    grid.ApplyTextureOnGrid();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 17; ++j) {
            Color32 pixel = picture->GetPixel32(i, j);
            Color expected = pixel.a == 0 ? Color::White() : Color::FromColor32(pixel);
            auto* renderer = grid.Pixelreference[size_t(i)][size_t(j)]->GetComponent<Engine::MeshRenderer>();
            EXPECT_EQ(renderer->material->color, expected) << i << "," << j;
        }
    }
    EXPECT_EQ(material->color, Color::White());  // every cell was tinted on its own

    // The weak reference does not keep the cell alive, so it turns empty once the object is gone.
    // The frame after the call lets the destruction happen before anything is checked.
    Engine::WeakRef<Engine::SceneObject> cell = grid.Pixelreference[1][8];
    grid.DestoyGrid();
    runtime.RunFrames(1, kFrame);
    EXPECT_FALSE(cell);
    EXPECT_TRUE(grid.Pixelreference.empty());
    // The search passes true so that inactive objects are found too; cells that were merely hidden
    // would still be counted here.
    EXPECT_TRUE(runtime.FindObjectsOfType<Engine::MeshRenderer>(true).empty());
}
