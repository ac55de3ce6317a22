// The cape and elytra model: loading pictures of each size, the layouts, writing the tiles back
// and the model shown at start, on the real editor scene.

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EditorFixture.h"
#include "EditorPictures.h"
#include "engine/platform/TextureRequest.h"
#include "engine/ui/Text.h"
#include "screens/MasterCanvas.h"

namespace {

using namespace EditorPictures;

using Engine::Color;
using Engine::Color32;
using Main::View::CapeResolution;
using TexturePtr = std::shared_ptr<Engine::Texture>;

// Whether colour-map cell (x, y) of a w-wide map equals picture pixel (x + dx, y + dy).
bool MapShowsRectangle(const std::vector<Color>& map, int w, int h, const Engine::Texture& picture, int dx, int dy) {
    // The size goes first. It keeps the index below within the map, and it turns down a map of the
    // other layout: the cape's has 22 * 17 = 374 cells, the elytra's 24 * 22 = 528.
    if (map.size() != size_t(w) * size_t(h)) return false;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            // The map is stored row by row from the bottom, so in a map 22 wide, cell (3, 2) is
            // entry 3 + 2 * 22 = 47.
            if (!(map[size_t(x + y * w)] == picture.GetPixel(x + dx, y + dy))) return false;
        }
    }
    return true;
}

// Returns a reference, so a test can empty the header before an action and then tell a newly
// written text from one left over.
std::string& Header(EditorFixture& editor) { return editor.parts().masterCanvas->HeaderText->text; }

}  // namespace

TEST(CapeModelLoadSkin, A64x32PictureGivesTheCapeRectangle) {
    EditorFixture editor;
    BuildInMode(editor, 0);
    auto picture = UniquePicture(64, 32);
    editor.cape().LoadSkinWithTexture(picture);
    // Taken after the load, because loading can put another texture object in the model.
    const auto& skin = *editor.cape().skin;
    ASSERT_EQ(skin.width(), 22);
    ASSERT_EQ(skin.height(), 17);
    // Texture row 15 from the bottom is image row 16 from the top.
    EXPECT_EQ(skin.GetPixel32(0, 0), picture->GetPixel32(0, 15));
    // The whole rectangle is compared: columns 0 to 21 and rows 15 to 31 of the picture.
    EXPECT_TRUE(ShowsRectangle(skin, *picture, 0, 15));
    EXPECT_TRUE(MapShowsRectangle(editor.cape().colorMaps, 22, 17, *picture, 0, 15));
    // The texture, the colour map and the tiles are separate copies of the design, so each of them
    // is checked.
    EXPECT_TRUE(FaceShows(editor, "cape.front", *picture, 0, 15));
    EXPECT_TRUE(FaceShows(editor, "cape.back", *picture, 0, 15));
    std::filesystem::path saved = editor.dataFolder() / "gload.png";
    ASSERT_TRUE(std::filesystem::is_regular_file(saved));
    auto reread = Engine::TextureRequest::Load("file://" + saved.string());
    ASSERT_TRUE(reread.ok());
    // The file holds the picture as it was given, not the cut rectangle. With the rectangle in the
    // file, its pixel (0, 0) would be the picture's (0, 15) and the comparison at no offset would
    // fail.
    EXPECT_TRUE(ShowsRectangle(**reread, *picture, 0, 0));
}

// A 22x17 picture already is the cape layout, so texture, map and all six faces match it with no
// offset.
TEST(CapeModelLoadSkin, A22x17PictureIsTakenWhole) {
    EditorFixture editor;
    BuildInMode(editor, 0);
    auto picture = UniquePicture(22, 17);
    editor.cape().LoadSkinWithTexture(picture);
    const auto& skin = *editor.cape().skin;
    ASSERT_EQ(skin.width(), 22);
    ASSERT_EQ(skin.height(), 17);
    EXPECT_TRUE(ShowsRectangle(skin, *picture, 0, 0));
    EXPECT_TRUE(MapShowsRectangle(editor.cape().colorMaps, 22, 17, *picture, 0, 0));
    for (const char* part : {"cape.front", "cape.back", "cape.right", "cape.left", "cape.top", "cape.bottom"}) {
        EXPECT_TRUE(FaceShows(editor, part, *picture, 0, 0)) << part;
    }
}

TEST(CapeModelLoadSkin, OtherSizesGiveAFreshSkin) {
    // 24x22 is the elytra's size and counts as unknown for a cape. 1x1 is smaller than the
    // rectangle, so nothing could be cut from it.
    for (auto [w, h] : {std::pair{30, 20}, std::pair{64, 64}, std::pair{1, 1}, std::pair{24, 22}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EditorFixture editor;
        BuildInMode(editor, 0);
        const Engine::Texture* old = editor.cape().skin.get();
        editor.cape().LoadSkinWithTexture(UniquePicture(w, h));
        const auto& skin = *editor.cape().skin;
        EXPECT_NE(&skin, old);
        ASSERT_EQ(skin.width(), 22);
        ASSERT_EQ(skin.height(), 17);
        // A fresh skin is fully transparent, and the map and the tiles must follow it, so nothing
        // of the rejected picture or the previous design remains.
        EXPECT_EQ(skin.GetPixels(), std::vector<Color>(22 * 17, Color::Clear()));
        EXPECT_EQ(editor.cape().colorMaps, skin.GetPixels());
        // The front face is 10 tiles wide and 16 high.
        EXPECT_EQ(FaceColors(editor, "cape.front"), std::vector<Color>(10 * 16, Color::Clear()));
    }
}

TEST(CapeModelLoadSkin, A512x256PictureLeavesTheColourMap) {
    EditorFixture editor;
    BuildInMode(editor, 0);
    // The working texture ahead of the colour map, as between two write-backs.
    editor.cape().skin->SetPixel(3, 3, Color::Red());
    // The map is copied before the load and doesn't have the red pixel. A load that refreshed the
    // map from the working texture would bring the red in and fail the comparison.
    std::vector<Color> map = editor.cape().colorMaps;
    // Holding the shared pointer allows a check that the model still uses the same texture object,
    // not merely one with equal pixels.
    TexturePtr skin = editor.cape().skin;
    editor.cape().LoadSkinWithTexture(UniquePicture(512, 256));
    EXPECT_EQ(editor.cape().colorMaps, map);
    EXPECT_EQ(editor.cape().skin, skin);
}

// The sizes an elytra can be loaded from: 24x22 is the rectangle itself, and 64x32 holds it at
// (22, 10).
const std::pair<int, int> kElytraSizes[] = {{24, 22}, {64, 32}};

TEST(CapeModelLoadElytra, PicturesOfTheTwoSizesFillTheRectangle) {
    for (auto [w, h] : kElytraSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The offset of the elytra in the picture. For 64x32, tile area pixel (0, 0) is picture
        // pixel (22, 10), and for 24x22 it is (0, 0).
        int dx = w == 64 ? 22 : 0, dy = w == 64 ? 10 : 0;
        EditorFixture editor;
        BuildInMode(editor, 3);
        auto picture = UniquePicture(w, h);
        editor.cape().LoadElytraWithTexture(picture);
        EXPECT_TRUE(MapShowsRectangle(editor.cape().colorMaps, 24, 22, *picture, dx, dy));
        for (const char* part : {"elytra.front", "elytra.back", "elytra.right", "elytra.top"}) {
            EXPECT_TRUE(FaceShows(editor, part, *picture, dx, dy)) << part;
        }
    }
}

// The colour map takes the rectangle; the working texture starts fresh and takes the tiles at the
// first write-back.
TEST(CapeModelLoadElytra, TheColourMapHoldsTheRectangle) {
    for (auto [w, h] : kElytraSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        int dx = w == 64 ? 22 : 0, dy = w == 64 ? 10 : 0;
        EditorFixture editor;
        BuildInMode(editor, 3);
        auto picture = UniquePicture(w, h);
        editor.cape().LoadElytraWithTexture(picture);
        // Stops here when the cut-out is missing, because the next checks dereference it.
        ASSERT_TRUE(editor.cape().subElytraTexture);
        EXPECT_TRUE(ShowsRectangle(*editor.cape().subElytraTexture, *picture, dx, dy));
        // The map is filled from the cut-out, so the two must agree cell by cell.
        EXPECT_EQ(editor.cape().colorMaps, editor.cape().subElytraTexture->GetPixels());
        const auto& fresh = *editor.cape().skin;
        ASSERT_EQ(fresh.width(), 24);
        ASSERT_EQ(fresh.height(), 22);
        // The working texture is still clear at a pixel the picture fills. This is the state
        // between the load and the first write-back.
        EXPECT_TRUE(fresh.GetPixel(14, 5) == Color::Clear());
        // The tiles already show the picture, and writing them back is what carries it into the
        // working texture.
        editor.cape().UpdateSkinFromPixels(Main::View::CapeResolution::Elytra6432);
        // Fetched again, since the write-back may have replaced the texture that the earlier
        // reference points to.
        const auto& written = *editor.cape().skin;
        // For the 64x32 picture this compares with pixel (14 + 22, 5 + 10) = (36, 15), for the
        // 24x22 one with (14, 5) itself.
        EXPECT_TRUE(written.GetPixel(14, 5) == picture->GetPixel(14 + dx, 5 + dy));
    }
}

// The cape's own 22x17 is among the sizes that an elytra load turns down.
const std::pair<int, int> kNotElytraSizes[] = {{22, 17}, {64, 64}, {30, 20}};

TEST(CapeModelLoadElytra, OtherSizesLeaveTheModel) {
    for (auto [w, h] : kNotElytraSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EditorFixture editor;
        BuildInMode(editor, 3);
        Main::View::Cape& cape = editor.cape();
        // The state is recorded in two ways: the map and the tiles by value, to catch changed
        // colours, and the textures by shared pointer, to catch a replaced object.
        std::vector<Color> map = cape.colorMaps;
        TexturePtr skin = cape.skin;
        TexturePtr rectangle = cape.subElytraTexture;
        std::vector<Color> tiles = FaceColors(editor, "elytra.back");
        cape.LoadElytraWithTexture(UniquePicture(w, h));
        EXPECT_EQ(cape.colorMaps, map);
        EXPECT_EQ(cape.skin, skin);
        EXPECT_EQ(cape.subElytraTexture, rectangle);
        EXPECT_EQ(FaceColors(editor, "elytra.back"), tiles);
    }
}

// The header and the elytra picture are taken before the size is looked at.
TEST(CapeModelLoadElytra, OtherSizesStillTakeTheHeaderAndThePicture) {
    for (auto [w, h] : kNotElytraSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EditorFixture editor;
        BuildInMode(editor, 3);
        Main::View::Cape& cape = editor.cape();
        // Emptied first, since the header written at start would otherwise hide whether the load
        // sets it.
        Header(editor).clear();
        auto picture = UniquePicture(w, h);
        cape.LoadElytraWithTexture(picture);
        // The model keeps the very object it was handed, even though its size gives no rectangle
        // to load.
        EXPECT_EQ(cape.elytraTexture, picture);
        EXPECT_EQ(Header(editor), "Elyta 64x32");
    }
}

TEST(CapeModelHeader, NamesTheLayout) {
    // The texts are compared letter for letter. A new elytra and an imported one write different
    // texts, and an imported 24x22 elytra gets the same header as a 64x32 one.
    const struct {
        const char* name;
        std::function<void(EditorFixture&)> act;
        const char* header;
    } cases[] = {
        {"new elytra", [](EditorFixture& e) { e.Call("Cape.NewSetup", 3); }, "Elytra 64x32"},
        {"new cape 22x17", [](EditorFixture& e) { e.Call("Cape.NewSetup", 0); }, "cape 22x17"},
        {"new cape 64x32", [](EditorFixture& e) { e.Call("Cape.NewSetup", 1); }, "cape 64x32"},
        {"elytra import 64x32", [](EditorFixture& e) { e.cape().LoadElytraWithTexture(UniquePicture(64, 32)); },
         "Elyta 64x32"},
        {"elytra import 24x22", [](EditorFixture& e) { e.cape().LoadElytraWithTexture(UniquePicture(24, 22)); },
         "Elyta 64x32"},
        {"cape 64x32", [](EditorFixture& e) { e.cape().LoadSkinWithTexture(UniquePicture(64, 32)); }, "cape 64x32"},
        {"cape 22x17", [](EditorFixture& e) { e.cape().LoadSkinWithTexture(UniquePicture(22, 17)); }, "cape 22x17"},
    };
    // One editor serves all cases, so the layouts also follow one another here. This works because
    // the header is emptied before each action.
    EditorFixture editor;
    editor.Build();
    for (const auto& c : cases) {
        Header(editor).clear();
        c.act(editor);
        EXPECT_EQ(Header(editor), c.header) << c.name;
    }
}

TEST(CapeModelNewSetup, The512x256LayoutOnlyResetsAndRemembers) {
    EditorFixture editor;
    BuildInMode(editor, 0);
    // Two strokes and one undo leave an entry on each side of the history: the first stroke can
    // still be undone, the second redone. Only then does finding both stacks empty prove a reset.
    editor.Stroke("cape.front", {{1, 1}});
    editor.Stroke("cape.front", {{2, 2}});
    editor.Call("UndoRedoController.Undo");
    ASSERT_FALSE(editor.undo().rightStack.empty());
    Header(editor).clear();
    std::vector<Color> map = editor.cape().colorMaps;
    editor.Call("Cape.NewSetup", 2);
    EXPECT_TRUE(editor.undo().leftStack.empty());
    EXPECT_TRUE(editor.undo().rightStack.empty());
    // The stored layout becomes 2 while the resolution becomes C6432, so the two values don't run
    // in step for this layout.
    EXPECT_EQ(editor.store.GetInt("LastMode"), 2);
    EXPECT_EQ(editor.cape().CurrentResolution, CapeResolution::C6432);
    EXPECT_EQ(editor.cape().colorMaps, map);
    // The header was emptied above and must stay empty, because this layout writes none.
    EXPECT_EQ(Header(editor), "");
}

TEST(CapeModelWriteBack, TheSkinTakesTheTiles) {
    EditorFixture editor;
    BuildInMode(editor, 0);
    Main::View::Cape& cape = editor.cape();
    Main::View::BodyPart& front = editor.Part("cape.front");
    // The front's tiles start at texture column 1, row 0, so erasing its tile (2, 3) must clear
    // texture pixel (3, 3).
    front.GetPixel(2, 3)->Erase();
    // 0.25, 0.5 and 0.75 have no exact 8-bit value (0.25 * 255 = 63.75), so this tile tests the
    // rounding as well.
    front.GetPixel(4, 5)->ChangeColor({0.25f, 0.5f, 0.75f, 1.0f});
    cape.UpdateSkinFromPixels(CapeResolution::C2217);
    ASSERT_EQ(cape.skin->width(), 22);
    ASSERT_EQ(cape.skin->height(), 17);
    EXPECT_EQ(cape.skin->GetPixel(3, 3), Color::Clear());
    for (const char* name : {"cape.front", "cape.back", "cape.left", "cape.top"}) {
        Main::View::BodyPart& part = editor.Part(name);
        for (int i = 0; i < part.width; ++i) {
            for (int j = 0; j < part.height; ++j) {
                // The tile's colour is converted to 8 bits before the comparison, as the texture
                // gives back 8-bit pixels here.
                Color32 tile = part.GetPixelColor(i, j).ToColor32();
                ASSERT_EQ(cape.skin->GetPixel32(part.skinX + i, part.skinY + j), tile) << name << i << "," << j;
            }
        }
    }
    // The write-back also renews the colour map, which must not lag behind the texture.
    EXPECT_EQ(cape.colorMaps, cape.skin->GetPixels());

    // This layout has no pixel colours to collect, which is reported as an empty result. The
    // write-back below must then leave everything as it is.
    EXPECT_FALSE(cape.CurrentPixelColors(CapeResolution::C512256).has_value());
    TexturePtr skin = cape.skin;
    std::vector<Color> pixels = skin->GetPixels();
    std::vector<Color> map = cape.colorMaps;
    // Erasing a tile after the copies were taken makes the tiles differ from the texture, so an
    // unwanted write-back would be noticed.
    front.GetPixel(6, 6)->Erase();
    cape.UpdateSkinFromPixels(CapeResolution::C512256);
    EXPECT_EQ(cape.skin, skin);
    EXPECT_EQ(skin->GetPixels(), pixels);
    EXPECT_EQ(cape.colorMaps, map);
}

TEST(CapeModelWriteBack, ALaterPartWinsUnlessItsTileIsTransparent) {
    EditorFixture editor;
    BuildInMode(editor, 0);
    Main::View::BodyPart& front = editor.Part("cape.front");
    Main::View::BodyPart& back = editor.Part("cape.back");
    // The back, later in the model's parts, is laid over the front's rectangle.
    back.skinX = front.skinX;
    back.skinY = front.skinY;
    front.PainAllPixels(Color::Red());
    back.PainAllPixels(Color::Blue());
    // A transparent tile must not wipe what an earlier part wrote, so the front's red has to come
    // through at this one spot.
    back.GetPixel(0, 0)->Erase();
    editor.cape().UpdateSkinFromPixels(CapeResolution::C2217);
    const auto& skin = *editor.cape().skin;
    // With the front starting at column 1, texture pixel (1, 0) is tile (0, 0), the erased one.
    // Pixel (2, 0) is tile (1, 0), and (10, 15) is tile (9, 15), the far corner of the 10x16 face.
    EXPECT_EQ(skin.GetPixel(1, 0), Color::Red());
    EXPECT_EQ(skin.GetPixel(2, 0), Color::Blue());
    EXPECT_EQ(skin.GetPixel(10, 15), Color::Blue());
}

TEST(CapeModelStart, LastModeChoosesTheModelBeforeTheFirstFrame) {
    const struct {
        int lastMode;
        bool capeShown;
        CapeResolution resolution;
    } cases[] = {
        {0, true, CapeResolution::C2217}, {1, true, CapeResolution::C6432}, {3, false, CapeResolution::Elytra6432}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastMode);
        EditorFixture editor;
        // Has to be stored before Build, which is when the model is chosen.
        ASSERT_TRUE(editor.store.SetInt("LastMode", c.lastMode).ok());
        // Runs no frames, so the right model must be up without waiting for a first update.
        editor.Build(0);
        Main::View::Cape& cape = editor.cape();
        EXPECT_EQ(cape.capeObject->activeSelf(), c.capeShown);
        EXPECT_EQ(cape.elytraObject->activeSelf(), !c.capeShown);
        EXPECT_EQ(cape.CurrentResolution, c.resolution);

        nlohmann::json state;
        // The state report has to agree with the scene objects, so each face is checked through it
        // as well.
        editor.runtime.FindObjectOfType<Scenes::EditorStateReport>(true)->AddToDump(state);
        int capeFaces = 0, elytraFaces = 0;
        for (const auto& part : state["bodyParts"]) {
            if (part["model"] == "cape") {
                ++capeFaces;
                EXPECT_EQ(part["shown"], c.capeShown) << part["name"];
            } else if (part["model"] == "elytra") {
                ++elytraFaces;
                EXPECT_EQ(part["shown"], !c.capeShown) << part["name"];
            }
        }
        // Without these counts an empty or mislabelled list of parts would pass, as the loop would
        // then check nothing.
        EXPECT_EQ(capeFaces, 6);
        EXPECT_EQ(elytraFaces, 6);
        EXPECT_EQ(state["LastMode"], c.lastMode);
    }
}

TEST(CapeModelOverride, CopiesAtTheOffsetOrRefuses) {
    const struct {
        // The 3x2 picture goes into an 8x6 one, so the largest offset that fits is (5, 4), where 5
        // + 3 = 8 and 4 + 2 = 6 just reach the edges. (6, 0) would need 9 columns and (0, 5) would
        // need 7 rows.
        glm::vec2 offset;
        bool copied;
    } cases[] = {{{2, 3}, true},   {{5, 4}, true},  {{0, 0}, true},  {{-1, 0}, false},
                 {{0, -1}, false}, {{6, 0}, false}, {{0, 5}, false}, {{7, 5}, false}};
    auto sub = std::make_shared<Engine::Texture>(3, 2);
    for (int x = 0; x < 3; ++x) {
        // Green carries the column and blue the row, so pixel (2, 1) is {10, 22, 31, 255}. A
        // swapped or shifted copy can't match.
        for (int y = 0; y < 2; ++y) sub->SetPixel32(x, y, {10, uint8_t(20 + x), uint8_t(30 + y), 255});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset.x) + "," + std::to_string(c.offset.y));
        // Made twice with the same content: one is written to, the other keeps the pixels expected
        // outside the copied area.
        auto original = UniquePicture(8, 6);
        auto main = UniquePicture(8, 6);
        Main::View::Cape::OverrideTextureWithSubtexture(main.get(), sub.get(), c.offset);
        for (int x = 0; x < 8; ++x) {
            for (int y = 0; y < 6; ++y) {
                int sx = x - int(c.offset.x), sy = y - int(c.offset.y);
                // When the offset is refused, no pixel counts as covered. A picture that sticks
                // out must not be copied in part.
                bool covered = c.copied && sx >= 0 && sy >= 0 && sx < 3 && sy < 2;
                Color32 expected = covered ? sub->GetPixel32(sx, sy) : original->GetPixel32(x, y);
                ASSERT_EQ(main->GetPixel32(x, y), expected) << x << "," << y;
            }
        }
    }
    // With either picture missing the call must do nothing, so the remaining one still equals a
    // newly made copy.
    auto main = UniquePicture(8, 6);
    Main::View::Cape::OverrideTextureWithSubtexture(main.get(), nullptr, {0, 0});
    Main::View::Cape::OverrideTextureWithSubtexture(nullptr, sub.get(), {0, 0});
    EXPECT_TRUE(ShowsRectangle(*main, *UniquePicture(8, 6), 0, 0));
}
