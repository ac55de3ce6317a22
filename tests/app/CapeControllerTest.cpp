// The catalogue of capes and the imports by picture size, on the real editor scene.

#include <filesystem>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "EditorPictures.h"
#include "engine/platform/FileIo.h"

namespace {

using namespace EditorPictures;

using Engine::Color;
using Engine::Color32;
using Main::View::CapeResolution;
using TexturePtr = std::shared_ptr<Engine::Texture>;

// The controller pointer is dereferenced unchecked, so each test builds the scene before its first
// use of this helper.
CapeController& Capes(EditorFixture& editor) { return *editor.parts().capeController; }

// Checks both objects, because the model shows either the cape or the elytra. Testing one flag
// alone would let a state pass in which both are active, or neither.
void ExpectCapeShown(EditorFixture& editor, bool cape) {
    EXPECT_EQ(editor.cape().capeObject->activeSelf(), cape);
    EXPECT_EQ(editor.cape().elytraObject->activeSelf(), !cape);
}

// Saves the picture as a PNG in the editor's data folder and returns its path, for the import that
// takes a file instead of a texture. The helper returns a value, so it can only use EXPECT, as
// ASSERT needs a void function. If encoding or writing fails, the test is marked failed and the
// path still comes back.
std::string WritePicture(EditorFixture& editor, const Engine::Texture& picture, const std::string& name) {
    std::filesystem::path path = editor.dataFolder() / name;
    auto png = picture.EncodeToPNG();
    EXPECT_TRUE(png.ok());
    // The encoded bytes exist only on success, so the result is checked before it is dereferenced.
    if (png.ok()) {
        EXPECT_TRUE(Engine::WriteFileAtomic(path, *png).ok());
    }
    return path.string();
}

}  // namespace

// A page holds eight slots and pages count from 1, so the index is (page - 1) * 8 + slot. Page 2,
// slot 3 gives 8 + 3 = 11, and page 5, slot 7 gives 32 + 7 = 39, the last of the 40 capes.
TEST(CapeControllerCatalogue, ASlotLoadsTheCapeOfThePageShown) {
    const struct { int page, slot, index; } cases[] = {{2, 3, 11}, {1, 0, 0}, {4, 7, 31}, {3, 5, 21}, {5, 7, 39}};
    for (const auto& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + " slot " + std::to_string(c.slot));
        // A new editor for each case keeps the stored index and the painted faces of one case from
        // satisfying the next.
        EditorFixture editor;
        editor.Build();
        // Must stop the test on failure, since the texture is later read by index, up to 39.
        ASSERT_EQ(Capes(editor).capeTextures.size(), 40u);
        Capes(editor).pageNum = c.page;
        editor.Call("CapeController.ChangeCapTexture", c.slot);
        // The fallback of -1 is no valid index, so a missing entry also fails, even in the case
        // that expects 0.
        EXPECT_EQ(editor.store.GetInt("currentCapInt", -1), c.index);
        const Engine::Texture& chosen = *Capes(editor).capeTextures[size_t(c.index)];
        for (const char* part : {"cape.front", "cape.back", "cape.left", "cape.top"}) {
            EXPECT_TRUE(FaceShows(editor, part, chosen)) << part;
        }
    }
}

TEST(CapeControllerCatalogue, ASlotPastTheCatalogueDoesNothing) {
    // Each case leads to an index outside the catalogue that is kept: page 4, slot 8 gives 24 + 8
    // = 32 with 32 capes left, page 1, slot -1 gives -1, and page 2, slot 3 gives 11 with only 10
    // left. Adding 24 to the largest int would not even fit in an int.
    const struct {
        const char* name;
        int page, slot;
        size_t keep;  // capes left in the catalogue
    } cases[] = {{"after the last page", 4, 8, 32},
                 {"before the first", 1, -1, 32},
                 {"short catalogue", 2, 3, 10},
                 // A script may call it with any int; the slot must not wrap onto a cape.
                 {"largest int", 4, std::numeric_limits<int>::max(), 32},
                 {"smallest int", 1, std::numeric_limits<int>::min(), 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture editor;
        editor.Build();
        // Shortens the loaded catalogue of 40, so the limit has to come from its current length
        // and not from a fixed number of pages.
        Capes(editor).capeTextures.resize(c.keep);
        // A known earlier choice. It differs from the fallback of -1 and from the index each case
        // asks for, so both a lost and an overwritten entry would show.
        ASSERT_TRUE(editor.store.SetInt("currentCapInt", 4).ok());
        // The tiles and the colour map are copied before the call, because either could change
        // without the other.
        std::vector<Color> front = FaceColors(editor, "cape.front");
        std::vector<Color> map = editor.cape().colorMaps;
        Capes(editor).pageNum = c.page;
        Capes(editor).ChangeCapTexture(c.slot);
        EXPECT_EQ(editor.store.GetInt("currentCapInt", -1), 4);
        EXPECT_EQ(FaceColors(editor, "cape.front"), front);
        EXPECT_EQ(editor.cape().colorMaps, map);
    }
}

TEST(CapeControllerImport, ACapePictureWhileTheElytraShowsGoesBackToTheCape) {
    EditorFixture editor;
    // Starts on the elytra, so the import has to switch the model as well as load the pixels.
    BuildInMode(editor, 3);
    auto picture = UniquePicture(22, 17);
    // This import goes by file path. The next test hands the texture over directly.
    editor.Call("CapeController.ChangePickCapeTexture", WritePicture(editor, *picture, "cape.png"));
    EXPECT_EQ(editor.store.GetInt("LastMode", -1), 0);
    EXPECT_EQ(editor.cape().CurrentResolution, CapeResolution::C2217);
    ExpectCapeShown(editor, true);
    editor.Step();  // the cape's parts build their tiles now that they are shown
    for (const char* part : {"cape.front", "cape.back", "cape.right", "cape.bottom"}) {
        EXPECT_TRUE(FaceShows(editor, part, *picture)) << part;
    }
}

// The picture is painted into the working texture as it stands (the elytra's 24x22): the tiles
// show it at once, and the next write-back leaves a 22x17 cape.
TEST(CapeControllerImport, ACapePictureWhileTheElytraShowsReachesTheTilesAndTheNextSave) {
    EditorFixture editor;
    BuildInMode(editor, 3);
    auto picture = UniquePicture(22, 17);
    Capes(editor).ChangePickCapeTexture(picture);
    editor.Step();  // the cape's parts build their tiles now that they are shown
    EXPECT_TRUE(FaceShows(editor, "cape.front", *picture, 0, 0));
    // Writes the tiles back at the resolution the import has set. That step turns the 24x22
    // working texture into a 22x17 one.
    editor.cape().UpdateSkinFromPixels(editor.cape().CurrentResolution);
    const Engine::Texture& skin = *editor.cape().skin;
    ASSERT_EQ(skin.width(), 22);
    ASSERT_EQ(skin.height(), 17);
    // Pixel (5, 7) lies on the front face, whose tiles start at texture column 1, so it is the
    // front's tile (4, 7) after its trip through the tiles.
    EXPECT_TRUE(skin.GetPixel(5, 7) == picture->GetPixel(5, 7));
}

TEST(CapeControllerImport, A64x32CapePictureLoadsItsRectangle) {
    EditorFixture editor;
    BuildInMode(editor, 0);
    auto picture = UniquePicture(64, 32);
    Capes(editor).ChangePickCapeTexture(picture);
    EXPECT_EQ(editor.store.GetInt("LastMode", -1), 1);
    EXPECT_EQ(editor.cape().CurrentResolution, CapeResolution::C6432);
    ExpectCapeShown(editor, true);
    // The cape is the 22x17 rectangle at (0, 15), counted from the bottom. Rows 15 to 31 are the
    // top 17 of the picture's 32 rows.
    EXPECT_TRUE(FaceShows(editor, "cape.front", *picture, 0, 15));
}

// The layout number is stored as 2, but the design on screen keeps its colours, so the colour map
// is compared with a copy taken before the import.
TEST(CapeControllerImport, A512x256CapePictureIsRememberedOnly) {
    EditorFixture editor;
    BuildInMode(editor, 0);
    std::vector<Color> map = editor.cape().colorMaps;
    Capes(editor).ChangePickCapeTexture(UniquePicture(512, 256));
    EXPECT_EQ(editor.store.GetInt("LastMode", -1), 2);
    EXPECT_EQ(editor.cape().colorMaps, map);
}

TEST(CapeControllerImport, AnElytraPictureShowsTheElytra) {
    EditorFixture editor;
    BuildInMode(editor, 0);
    auto picture = UniquePicture(64, 32);
    Capes(editor).ChangePickElytraTexture(picture);
    EXPECT_EQ(editor.store.GetInt("LastMode", -1), 3);
    EXPECT_EQ(editor.cape().CurrentResolution, CapeResolution::Elytra6432);
    ExpectCapeShown(editor, false);
    editor.Step();  // the elytra's parts build their tiles now that they are shown
    for (const char* part : {"elytra.front", "elytra.back", "elytra.left", "elytra.top"}) {
        // The elytra is the 24x22 rectangle at (22, 10) of the 64x32 picture: columns 22 to 45 and
        // rows 10 to 31, up to the top edge.
        EXPECT_TRUE(FaceShows(editor, part, *picture, 22, 10)) << part;
    }
}

TEST(CapeControllerImport, AnElytraPictureOfAnotherSizeOnlySwitchesTheView) {
    // 24x22 is in this list although the model's own LoadElytraWithTexture accepts it: coming
    // through the controller, that size only switches the view.
    for (auto [w, h] : {std::pair{24, 22}, std::pair{22, 17}, std::pair{64, 64}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EditorFixture editor;
        BuildInMode(editor, 0);
        std::vector<Color> map = editor.cape().colorMaps;
        Capes(editor).ChangePickElytraTexture(UniquePicture(w, h));
        EXPECT_EQ(editor.store.GetInt("LastMode", -1), 3);
        ExpectCapeShown(editor, false);
        EXPECT_EQ(editor.cape().colorMaps, map);
    }
}

// A later controller must not take the place of the first, or callers of Instance would move to
// another object halfway through a session.
TEST(CapeControllerInstance, TheFirstControllerStaysTheInstance) {
    EditorFixture editor;
    editor.Build();
    CapeController* first = CapeController::Instance(editor.runtime);
    ASSERT_EQ(first, &Capes(editor));
    auto& second = editor.runtime.CreateObject("SecondCapeController").AddComponent<CapeController>();
    // Gives the second controller a frame to run in, so that a takeover at its start would be
    // seen.
    editor.Step();
    EXPECT_NE(&second, first);
    EXPECT_EQ(CapeController::Instance(editor.runtime), first);
}

TEST(CapeControllerCatalogue, TheLastSelectedCapeIsReloaded) {
    EditorFixture editor;
    editor.Build();
    Capes(editor).SetCurrentCapInt(5);
    // Painting the faces red first makes sure the cape seen at the end was put there by the reload
    // and was not already showing.
    editor.Part("cape.front").PainAllPixels(Color::Red());
    editor.Part("cape.back").PainAllPixels(Color::Red());
    editor.Call("CapeController.SetLastSelectedCapeSkin");
    const Engine::Texture& chosen = *Capes(editor).capeTextures[5];
    EXPECT_TRUE(FaceShows(editor, "cape.front", chosen));
    EXPECT_TRUE(FaceShows(editor, "cape.back", chosen));
}
