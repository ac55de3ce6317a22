// The character's skin model: the older format's conversion, the size dispatch, the write-back
// of the tiles, and the random player names.

#include <gtest/gtest.h>

#include <set>

#include "SkinFixture.h"
#include "core/RandomSkinController.h"
#include "core/TextureUtility.h"

using namespace SkinTest;

namespace {

const Color32 kClear(0, 0, 0, 0);

class SkinModel : public ::testing::Test {
protected:
    void SetUp() override { editor.Build(); }
    SkinEditor editor;
};

// The conversion table with its target columns written out, to check the mirror of each row.
struct MirrorRow {
    // Both ends of each range are included.
    int x0, x1, y0, y1;  // source columns and texture rows of the 64x32 picture
    // For the first row, source column 0 lands on 27 and column 3 on 24. The rows keep their
    // numbers.
    int target0;         // target column of source column x0; the columns run down from it
};
// The first five rows mirror the leg, columns 0 to 15 onto 16 to 31; the last five mirror the arm,
// columns 40 to 55 onto 32 to 47.
constexpr MirrorRow kRows[] = {
    {0, 3, 0, 11, 27},  {4, 7, 0, 15, 23},  {8, 11, 0, 11, 19},  {12, 15, 0, 11, 31},  {8, 11, 12, 15, 27},
    {40, 43, 0, 11, 43}, {44, 47, 0, 15, 39}, {48, 51, 0, 11, 35}, {52, 55, 0, 11, 47}, {48, 51, 12, 15, 43},
};

TEST_F(SkinModel, ConvertsTheOlderFormatRowByRowAndLeavesTheClothingLayersClear) {
    // Unique gives every pixel its own opaque colour, so a pixel in the wrong column is noticed
    // and none can pass for a clear one.
    Texture old = Picture(64, 32, Unique);
    auto& character = editor.character();
    character.Paint64x32TextureOnSkin(old);
    const Engine::Texture& skin = *character.skin;
    ASSERT_EQ(skin.width(), 64);
    ASSERT_EQ(skin.height(), 64);

    // Collects every target pixel the two copies should write; whatever is missing from it must be
    // clear.
    std::set<std::pair<int, int>> reached;
    for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 32; ++y) {
            EXPECT_EQ(skin.GetPixel32(x, y + 32), old->GetPixel32(x, y)) << "top half at " << x << ", " << y;
            reached.insert({x, y + 32});
        }
    }
    for (const MirrorRow& row : kRows) {
        for (int x = row.x0; x <= row.x1; ++x) {
            for (int y = row.y0; y <= row.y1; ++y) {
                // Source column 5 in the second table row gives 23 - (5 - 4) = 22.
                int target = row.target0 - (x - row.x0);
                EXPECT_EQ(skin.GetPixel32(target, y), old->GetPixel32(x, y))
                    << "source " << x << ", " << y << " to " << target;
                reached.insert({target, y});
            }
        }
    }
    for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 32; ++y) {
            // Each limb brings 3 * 48 + 64 + 16 = 224 pixels, so 448 of the lower half's 2048 are
            // reached and 1600 have to be clear.
            if (!reached.count({x, y})) {
                EXPECT_EQ(skin.GetPixel32(x, y), kClear) << "unreached " << x << ", " << y;
            }
        }
    }
}

TEST_F(SkinModel, TheRightLegsBottomLandsMirroredUnderTheLeftLeg) {
    // Image x 8..11, rows 16..19 of the 64x32 picture: texture rows 12..15.
    Texture old = Picture(64, 32, [](int x, int y) {
        bool bottom = x >= 8 && x <= 11 && y >= 12 && y <= 15;
        // The position is coded in the colour: red runs from 80 to 110 and green stays at 200,
        // while blue runs from 120 to 150. All of them fit in a byte.
        return bottom ? Color32(uint8_t(10 * x), 200, uint8_t(10 * y), 255) : Color32(0, 0, 0, 0);
    });
    editor.character().Paint64x32TextureOnSkin(old);
    const Engine::Texture& skin = *editor.character().skin;
    for (int imageX = 24; imageX <= 27; ++imageX) {
        for (int imageRow = 48; imageRow <= 51; ++imageRow) {
            // Image rows count from the top and texture rows from the bottom: rows 48 to 51 become
            // 15 to 12.
            int y = 63 - imageRow;
            // 35 - imageX is the mirror: target column 24 takes source column 11, and 27 takes 8.
            EXPECT_EQ(skin.GetPixel32(imageX, y), old->GetPixel32(35 - imageX, y)) << imageX << ", " << imageRow;
        }
    }
}

TEST_F(SkinModel, APictureOf64x64IsCopiedUnchangedClothingIncluded) {
    Texture picture = Picture(64, 64, Unique);
    editor.character().HandleTexture(picture);
    EXPECT_TRUE(SamePixels(*editor.character().skin, *picture));
    // The colours handed out by GetColor must already be those of the new picture, not only the
    // texture's pixels.
    EXPECT_EQ(editor.character().GetColor(40, 10), picture->GetPixel(40, 10));
}

struct DispatchCase {
    int width, height;
    bool taken;
};

// Takes the built editor from SkinModel and adds the parameter, the GoogleTest way to give values
// to an existing fixture.
class SizeDispatch : public SkinModel, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(SizeDispatch, TakesTheTwoSkinSizesAndRefusesTheRest) {
    const DispatchCase& c = GetParam();
    auto& character = editor.character();
    editor.RefreshOnReload();
    auto before = std::make_shared<Engine::Texture>(*character.skin);
    int reloads = 0;
    // Added after Build, so a reload during the start isn't counted.
    character.skinReloaded.Add([&reloads] { ++reloads; });
    Texture picture = Picture(c.width, c.height, [](int, int) { return Color32(250, 10, 10, 255); });

    character.HandleTexture(picture);

    // A picture that is taken reports exactly one reload; a refused one reports none, so no screen
    // redraws for it.
    EXPECT_EQ(reloads, c.taken ? 1 : 0);
    EXPECT_EQ(editor.ErrorShown(), !c.taken);
    if (!c.taken) {
        EXPECT_EQ(editor.ErrorInfo(), "We only support 64x32 or 64x64 skin.");
        EXPECT_TRUE(SamePixels(*character.skin, *before));
        // What follows holds only for a picture that was taken.
        return;
    }
    // Head front, image (8..15, 8..15): in both formats.
    EXPECT_EQ(character.skin->GetPixel32(9, 50), Color32(250, 10, 10, 255));
    EXPECT_EQ(editor.TileColor("head.front", 1, 2), character.skin->GetPixel(9, 50));
    // The body's outer layer: clear after the older format, painted by a 64x64 picture.
    Color32 bodyCloth = character.skin->GetPixel32(21, 64 - 36 - 1);
    // Texture row 64 - 36 - 1 = 27 is image row 36. The height tells the two accepted formats
    // apart.
    EXPECT_EQ(bodyCloth, c.height == 32 ? kClear : Color32(250, 10, 10, 255));
}

// Two accepted sizes and two refused ones. 128x64 keeps the two-to-one shape of the older format
// and is refused all the same.
INSTANTIATE_TEST_SUITE_P(Sizes, SizeDispatch,
                         ::testing::Values(DispatchCase{64, 32, true}, DispatchCase{64, 64, true},
                                           DispatchCase{128, 64, false}, DispatchCase{22, 17, false}));

TEST_F(SkinModel, TheWriteBackLeavesWhatNoFaceCoversTransparent) {
    auto& character = editor.character();
    // Without the refresh the tiles would still hold the default skin, and the write-back would
    // collect that instead of the green.
    editor.RefreshOnReload();
    // Every pixel starts out green, so a clear one afterwards was cleared by the write-back.
    character.HandleTexture(Picture(64, 64, [](int, int) { return Color32(20, 200, 20, 255); }));
    character.UpdateSkinFromPixels();

    // A set keeps a shared pixel only once, so its size would fall below the sum of the faces if
    // two of them overlapped.
    std::set<std::pair<int, int>> covered;
    for (auto* face : character.editedFaces) {
        for (int i = 0; i < face->width; ++i) {
            for (int j = 0; j < face->height; ++j) covered.insert({face->skinX + i, face->skinY + j});
        }
    }
    // Per layer: the head 6 x 64, the body 2 x 32 + 2 x 96 + 2 x 48, each limb 2 x 16 + 4 x 48.
    EXPECT_EQ(covered.size(), 2u * (384 + 352 + 4 * 224)) << "72 faces, no two on one pixel";
    EXPECT_EQ(character.editedFaces.size(), 72u);
    for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 64; ++y) {
            // The faces cover 2 * 1632 = 3264 of the 4096 pixels; the other 832 have to come out
            // clear.
            Color32 expected = covered.count({x, y}) ? Color32(20, 200, 20, 255) : kClear;
            EXPECT_EQ(character.skin->GetPixel32(x, y), expected) << x << ", " << y;
        }
    }
}

TEST_F(SkinModel, ATransparentBlackTileLeavesItsCellAsItWas) {
    auto& character = editor.character();
    editor.RefreshOnReload();
    character.HandleTexture(Picture(64, 64, [](int, int) { return Color32(20, 20, 200, 255); }));
    auto& face = editor.Part("headCloth.front");
    // One tile is emptied and its neighbour painted, so that both branches of Colorize are seen on
    // the same face.
    face.SetPixelColor(2, 3, Engine::Color::Clear());
    face.SetPixelColor(3, 3, Engine::Color(1, 0, 0, 1));

    Main::View::ColorGrid grid(64, 64);
    // The green is a marker that neither the skin nor the face contains. If it is still there
    // after Colorize, the cell was not written.
    grid.at(face.skinX + 2, face.skinY + 3) = Engine::Color(0, 1, 0, 1);
    Main::View::Character::Colorize(grid, face, 2, 3);
    EXPECT_EQ(grid.at(face.skinX + 2, face.skinY + 3), Engine::Color(0, 1, 0, 1)) << "the cell keeps its colour";
    Main::View::Character::Colorize(grid, face, 3, 3);
    EXPECT_EQ(grid.at(face.skinX + 3, face.skinY + 3), Engine::Color(1, 0, 0, 1));

    // No other face covers that pixel: it is clear after the write-back.
    character.UpdateSkinFromPixels();
    EXPECT_EQ(character.skin->GetPixel32(face.skinX + 2, face.skinY + 3), kClear);
    EXPECT_EQ(character.skin->GetPixel32(face.skinX + 3, face.skinY + 3), Color32(255, 0, 0, 255));
}

TEST_F(SkinModel, TheBlankSkinIsConvertedFromTheOlderFormat) {
    auto& character = editor.character();
    // The conversion checked below applies only to a blank picture in the older size.
    ASSERT_TRUE(TextureUtility::HasSize(character.blankTexture, 64, 32));
    character.LoadBlankSkin();
    // The top half moves up by 32, from row 18 to 50. In the mirrored half, column 6 goes to 23 -
    // (6 - 4) = 21.
    EXPECT_EQ(character.skin->GetPixel32(9, 50), character.blankTexture->GetPixel32(9, 18));
    // The left leg's front mirrors the right leg's front.
    EXPECT_EQ(character.skin->GetPixel32(21, 5), character.blankTexture->GetPixel32(6, 5));
    // One entry for each pixel of the converted skin, not of the 64x32 source.
    EXPECT_EQ(character.colorMaps.size(), 64u * 64u);
}

TEST_F(SkinModel, TheDefaultSkinOperationPutsItBackOnTheFaces) {
    auto& face = editor.Part("head.front");
    // Remembered before the tile is painted over, as the colour the operation must bring back.
    Engine::Color steve = face.GetPixelColor(0, 0);
    face.SetPixelColor(0, 0, Engine::Color(1, 0, 0, 1));
    // Puts an entry on the stack by hand; without it, finding the stack empty afterwards would
    // prove nothing.
    editor.undo().leftStack.emplace_back(64, 64);
    editor.Call("Character.LoadSteveSkin");
    EXPECT_EQ(face.GetPixelColor(0, 0), steve);
    EXPECT_TRUE(editor.undo().leftStack.empty());
    editor.Call("Character.LoadBlankSkin");
    // Tile (0, 0) of head.front is texture (8, 48), which the conversion fills from row 48 - 32 =
    // 16 of the blank picture.
    EXPECT_EQ(face.GetPixelColor(0, 0), editor.character().blankTexture->GetPixel(8, 16));
}

TEST(RandomSkinNames, ThreeNamesAndATrailingEmptyOneComeRoundInTurn) {
    Engine::Runtime runtime;
    auto& names = runtime.CreateObject("RandomSkin").AddComponent<Main::Controller::RandomSkinController>();
    // Seeded before the shuffle, which draws from it, so the run can be repeated.
    names.Seed(11);
    std::multiset<std::string> firstRound;
    std::vector<std::string> order;
    names.ShuffleList("Ann\nBo\nCy\n");
    // The text ends in a line break, so splitting it leaves an empty fourth name.
    ASSERT_EQ(names.skinNames.size(), 4u);
    for (int n = 0; n < 4; ++n) {
        order.push_back(names.next());
        firstRound.insert(order.back());
    }
    // The multiset ignores the order: it shows that each name came up once in the first four
    // calls.
    EXPECT_EQ(firstRound, (std::multiset<std::string>{"", "Ann", "Bo", "Cy"}));
    // The second round repeats the first one's order, so the wrap back to the start doesn't
    // shuffle again.
    for (int n = 0; n < 4; ++n) EXPECT_EQ(names.next(), order[size_t(n)]) << "the list starts over";

    // The pool draw reaches every order of three names.
    std::set<std::vector<std::string>> orders;
    // Three names have 3 * 2 * 1 = 6 orders. The seeds are fixed, so whether 60 of them reach all
    // six is the same on each run.
    for (std::uint32_t seed = 0; seed < 60; ++seed) {
        names.Seed(seed);
        orders.insert(names.Randomize({"Ann", "Bo", "Cy"}));
    }
    EXPECT_EQ(orders.size(), 6u);
}

TEST(RandomSkinNames, TheSameSeedGivesTheSameOrder) {
    Engine::Runtime runtime;
    auto shuffled = [&](std::uint32_t seed) {
        // A new controller for each call, so that equal results come from the seed and not from
        // something the first call left behind.
        auto& names = runtime.CreateObject("RandomSkin").AddComponent<Main::Controller::RandomSkinController>();
        names.Seed(seed);
        names.ShuffleList("a\nb\nc\nd\ne\nf\ng");
        return names.skinNames;
    };
    EXPECT_EQ(shuffled(7), shuffled(7));
    // No line break at the end this time, so there are seven names and no empty one.
    EXPECT_EQ(shuffled(7).size(), 7u);
}

}  // namespace

namespace {

TEST(SlimArms, ASkinWithAClearPixelAt50And44GetsTheSlimArms) {
    SkinEditor editor;
    editor.Build();
    auto& character = editor.character();
    editor.RefreshOnReload();
    EXPECT_FALSE(character.slimArms) << "the default skin has wide arms";
    EXPECT_TRUE(editor.Part("rightArm.front").gameObject().ActiveInHierarchy());

    // Opaque everywhere but at (50, 44), so that single pixel decides the arms. Green and blue
    // hold x and y, which makes a shifted column visible.
    Texture slim = Picture(64, 64, [](int x, int y) {
        return x == 50 && y == 44 ? Color32(0, 0, 0, 0) : Color32(200, uint8_t(x), uint8_t(y), 255);
    });
    character.HandleTexture(slim);
    editor.Step();
    EXPECT_TRUE(character.slimArms);
    EXPECT_FALSE(editor.Part("rightArm.front").gameObject().ActiveInHierarchy());
    auto& arm = editor.Part("rightArmSlim.front");
    EXPECT_TRUE(arm.gameObject().ActiveInHierarchy());
    EXPECT_EQ(arm.width, 3);
    EXPECT_EQ(arm.skinX, 44);
    // The slim face is three wide and starts at column 44, so its last column, 2, is texture
    // column 46.
    EXPECT_EQ(arm.GetPixelColor(2, 0), slim->GetPixel(46, arm.skinY)) << "the slim arm shows the skin";

    // A stroke-free write-back keeps the arm and clears the column only the wide arm covers.
    character.UpdateSkinFromPixels();
    EXPECT_EQ(character.skin->GetPixel32(46, arm.skinY), slim->GetPixel32(46, arm.skinY));
    EXPECT_EQ(character.skin->GetPixel32(50, 44), Color32(0, 0, 0, 0));
    // Asked again after the write-back: the pixel at (50, 44) has stayed clear, so the skin still
    // counts as slim.
    EXPECT_TRUE(character.HasSlimArms());

    // Unique is opaque at (50, 44) too, so the wide arms have to come back.
    character.HandleTexture(Picture(64, 64, Unique));
    EXPECT_FALSE(character.slimArms);
    EXPECT_TRUE(editor.Part("leftArm.back").gameObject().ActiveInHierarchy());
}

}  // namespace
