// The character's files: the game's custom.png in and out, the gallery export, the skin's own
// autosave across a restart, and the undo of a stroke on the skin in body mode.

#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "engine/platform/FilePicker.h"
#include "engine/platform/Permissions.h"
#include "screens/InfoCanvas.h"
#include "screens/MasterCanvas.h"

using namespace SkinTest;

namespace {

const Color32 kRed(255, 0, 0, 255);

// The game's folder directly in external storage, or two folders further down.
class GameFolderImport : public ::testing::TestWithParam<int> {};

// The parameter is the number of folders between external storage and the game's "games" folder.
TEST_P(GameFolderImport, FindsCustomPngBelowTheShallowestAncestor) {
    SkinEditor editor;
    editor.Build();
    editor.RefreshOnReload();
    fs::path root = editor.external.Path();
    // For 2 the root becomes level0/level1 below external storage; for 0 the loop doesn't run and
    // the root is external storage itself.
    for (int level = 0; level < GetParam(); ++level) root /= "level" + std::to_string(level);
    Texture skin = Picture(64, 64, Unique);
    WritePicture(root / "games/com.mojang/minecraftpe/custom.png", *skin);
    // The external-storage path points deeper still: the search walks up from there.
    editor.runtime.GetService<Engine::Platform>().SetExternalStorageRoot(root / "deeper" / "still");

    editor.Call("Character.LoadMCPE");

    EXPECT_FALSE(editor.ErrorShown()) << editor.ErrorInfo();
    EXPECT_TRUE(SamePixels(*editor.character().skin, *skin));
    // leftArm.front starts at image (36, 52) and is 12 high. Texture rows count from the bottom,
    // so its lowest row is 64 - 52 - 12 = 0 and tile (0, 0) is texture (36, 0).
    EXPECT_EQ(editor.TileColor("leftArm.front", 0, 0), skin->GetPixel(36 + 0, 64 - 52 - 12));
}

INSTANTIATE_TEST_SUITE_P(Depths, GameFolderImport, ::testing::Values(0, 2));

TEST(SkinFiles, TheGalleryImportTakesAPictureScaledToFitIn64Pixels) {
    SkinEditor editor;
    editor.Build();
    editor.RefreshOnReload();
    auto& picker = editor.runtime.GetService<Engine::FilePicker>();
    // A separate copy, so that it keeps the old pixels even if an import paints into the live
    // texture.
    auto before = std::make_shared<Engine::Texture>(*editor.character().skin);

    editor.Call("Character.LoadSkinGallery");
    // The picker has to be open before it can be answered. The answer is handled within the Answer
    // call, as no frame runs before the checks.
    ASSERT_TRUE(picker.pending());
    EXPECT_EQ(picker.title(), "Select a PNG image");
    EXPECT_EQ(picker.mimeType(), "image/png");
    // An empty answer stands for a user who closes the picker without choosing.
    picker.Answer(std::nullopt);
    EXPECT_TRUE(SamePixels(*editor.character().skin, *before)) << "a cancelled pick changes nothing";

    // A 128x64 picture arrives as 64x32 and is converted.
    WritePicture(editor.gallery.Path() / "Album" / "big.png",
                 *Picture(128, 64, [](int, int) { return Color32(30, 60, 90, 255); }));
    editor.Call("Character.LoadSkinGallery");
    picker.Answer(editor.gallery.Path() / "Album" / "big.png");
    EXPECT_FALSE(editor.ErrorShown()) << editor.ErrorInfo();
    // Halved to 64x32, the picture's pixel (9, 18) moves up by 32 to (9, 50). One colour
    // throughout keeps the scaling from changing what is expected.
    EXPECT_EQ(editor.character().skin->GetPixel32(9, 50), Color32(30, 60, 90, 255));
    // Texture row 27 is image row 63 - 27 = 36, a place the older format has no source for, so the
    // conversion leaves it clear.
    EXPECT_EQ(editor.character().skin->GetPixel32(21, 27), Color32(0, 0, 0, 0)) << "the body's outer layer";
    EXPECT_EQ(editor.TileColor("head.front", 1, 2), editor.character().skin->GetPixel(9, 50));
}

TEST(SkinFiles, WithoutTheGamesSkinTheImportSaysSoAndChangesNothing) {
    SkinEditor editor;
    editor.Build();
    auto before = std::make_shared<Engine::Texture>(*editor.character().skin);
    // Nothing has been written below external storage, so the search finds no custom.png.
    editor.Call("Character.LoadMCPE");
    EXPECT_TRUE(editor.ErrorShown());
    EXPECT_EQ(editor.ErrorInfo(), "Please import from Gallery instead.");
    EXPECT_TRUE(SamePixels(*editor.character().skin, *before));

    // A custom.png that is not a picture: the same dialog.
    fs::create_directories(editor.GameFolder());
    ASSERT_TRUE(Engine::WriteFileAtomic(editor.GameFolder() / "custom.png", std::string_view("not a png")).ok());
    // Hidden first, or the dialog left from the missing file would satisfy the next ErrorShown
    // check.
    editor.parts().errorCanvas->Hide();
    editor.Call("Character.LoadMCPE");
    EXPECT_TRUE(editor.ErrorShown());
    EXPECT_TRUE(SamePixels(*editor.character().skin, *before));
}

TEST(SkinFiles, TheGameExportWritesTheTilesAs64x64) {
    SkinEditor editor;
    fs::create_directories(editor.GameFolder());
    editor.Build();
    // Only the tile is painted, not the skin texture. The red can reach the file only if the
    // export first gathers the tiles.
    editor.Part("rightArm.front").SetPixelColor(1, 1, Engine::Color(1, 0, 0, 1));

    editor.Call("Character.SaveMCPE");

    Texture written = ReadPicture(editor.GameFolder() / "custom.png");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width(), 64);
    EXPECT_EQ(written->height(), 64);
    const auto& face = editor.Part("rightArm.front");
    // Tile (i, j) of a face is texture pixel (skinX + i, skinY + j), both counted from the lower
    // left corner.
    EXPECT_EQ(written->GetPixel32(face.skinX + 1, face.skinY + 1), kRed);
    EXPECT_TRUE(SamePixels(*written, *editor.character().skin)) << "the export wrote the tiles back first";
    EXPECT_TRUE(editor.parts().infoCanvas->gameObject().activeSelf()) << "the success message";
    EXPECT_FALSE(editor.ErrorShown());
}

TEST(SkinFiles, ARefusedStoragePermissionShowsAsAFailedGameExport) {
    SkinEditor editor;
    fs::create_directories(editor.GameFolder());
    // Set before Build, because the permission is asked for while the scene starts.
    editor.runtime.GetService<Engine::Permissions>().SetRefused({"android.permission.WRITE_EXTERNAL_STORAGE"});
    editor.Build();
    auto& asked = editor.runtime.GetService<Engine::Permissions>().requests();
    EXPECT_EQ(asked, std::vector<std::string>{"android.permission.WRITE_EXTERNAL_STORAGE"}) << "asked at start";

    editor.Call("Character.SaveMCPE");
    // The game's folder exists, so it is the refusal, not a missing folder, that keeps the file
    // from being written.
    EXPECT_FALSE(fs::exists(editor.GameFolder() / "custom.png"));
    EXPECT_TRUE(editor.ErrorShown());
    EXPECT_EQ(editor.parts().errorCanvas->title->text, "Can't Save MCPE Skin");
}

TEST(SkinFiles, TheGalleryExportNeverOverwrites) {
    SkinEditor editor;
    editor.Build();
    editor.Part("head.front").SetPixelColor(0, 0, Engine::Color(1, 0, 0, 1));
    editor.Call("Character.SaveGallery");
    // Another colour between the two exports shows which of them wrote which file.
    editor.Part("head.front").SetPixelColor(0, 0, Engine::Color(0, 0, 1, 1));
    editor.Call("Character.SaveGallery");

    fs::path album = editor.gallery.Path() / "Dorvane";
    Texture first = ReadPicture(album / "Skin.png");
    Texture second = ReadPicture(album / "Skin (1).png");
    // ReadPicture gives null for a file it can't read, so both are checked before they are used.
    ASSERT_TRUE(first && second);
    const auto& face = editor.Part("head.front");
    EXPECT_EQ(first->GetPixel32(face.skinX, face.skinY), kRed);
    EXPECT_EQ(second->GetPixel32(face.skinX, face.skinY), Color32(0, 0, 255, 255));
    EXPECT_EQ(first->width(), 64);
    EXPECT_EQ(first->height(), 64);
}

TEST(SkinFiles, AStrokeOnTheSkinIsUndoneAndRedoneInBodyMode) {
    SkinEditor editor;
    editor.Build();
    // Body mode, skin painting, the pencil and the colour all have to be set before the stroke, or
    // it wouldn't paint the skin in red.
    editor.Call("MasterCanvas.ClickButtonBody");
    editor.Call("PreviewStage.TogglePaintSkin");
    editor.Call("MasterCanvas.ClickButtonPencil");
    editor.Call("ColorController.SetColor", std::string("FF0000"));
    editor.Step(2);
    // The camera starts behind the character, where the cape hangs in cape mode.
    Engine::Color before = editor.TileColor("body.back", 3, 5);
    Engine::Color beforeAbove = editor.TileColor("body.back", 3, 6);

    // The stroke names only its two ends. Tile (3, 6) lies between them and turns red only if the
    // line is filled in.
    editor.Stroke("body.back", {{3, 5}, {3, 7}});
    EXPECT_EQ(editor.TileColor("body.back", 3, 5), Engine::Color(1, 0, 0, 1)) << "the pencil paints the skin";
    EXPECT_EQ(editor.TileColor("body.back", 3, 6), Engine::Color(1, 0, 0, 1));
    // One stroke leaves two entries: the state before it and the state after it. That is why the
    // width of the last one is checked: 64 is a skin's.
    ASSERT_EQ(editor.undo().leftStack.size(), 2u);
    EXPECT_EQ(editor.undo().leftStack.back().width, 64);

    editor.Call("UndoRedoController.Undo");
    EXPECT_EQ(editor.TileColor("body.back", 3, 5), before);
    EXPECT_EQ(editor.TileColor("body.back", 3, 6), beforeAbove);
    editor.Call("UndoRedoController.Redo");
    EXPECT_EQ(editor.TileColor("body.back", 3, 6), Engine::Color(1, 0, 0, 1));
}

TEST(SkinFiles, ThePaintedSkinSurvivesARestart) {
    SkinEditor first;
    first.Build();
    first.Call("MasterCanvas.ClickButtonBody");
    first.Call("PreviewStage.TogglePaintSkin");
    first.Call("MasterCanvas.ClickButtonPencil");
    first.Call("ColorController.SetColor", std::string("00FF00"));
    first.Step(2);
    first.Stroke("leftLeg.back", {{1, 2}, {1, 4}});
    // Painted straight on the tile, without a stroke, on the outer layer: the autosave has to pick
    // up both layers.
    first.Part("leftArmCloth.back").SetPixelColor(2, 2, Engine::Color(0, 0, 1, 1));
    first.RunFor(1.1f);  // the timer's autosave
    fs::path file = first.dataFolder() / "autosave_skin.png";
    ASSERT_TRUE(fs::exists(file));

    // A new scene on the same folders, as after a kill.
    SkinEditor second;
    // The second editor has a data folder of its own. The copy must be there before Build, whose
    // first frames look for it.
    fs::copy(file, second.dataFolder() / "autosave_skin.png");
    second.Build(2);
    EXPECT_TRUE(second.character().skinRestored);
    // Tile (1, 3) is the one between the ends of the stroke.
    EXPECT_EQ(second.TileColor("leftLeg.back", 1, 3), Engine::Color(0, 1, 0, 1));
    EXPECT_EQ(second.TileColor("leftArmCloth.back", 2, 2), Engine::Color(0, 0, 1, 1));
    // A tile that was not painted has to come back as well, so the first editor is kept alive to
    // compare with.
    EXPECT_EQ(second.TileColor("head.front", 0, 0), first.TileColor("head.front", 0, 0));
}

TEST(SkinFiles, ADamagedSkinAutosaveIsKeptAsideAndTheDefaultSkinStays) {
    SkinEditor editor;
    // Four bytes that are no PNG, put in place before the start that tries to load them.
    ASSERT_TRUE(Engine::WriteFileAtomic(editor.dataFolder() / "autosave_skin.png", std::string_view("torn")).ok());
    editor.Build(2);
    EXPECT_TRUE(editor.ErrorShown());
    EXPECT_EQ(editor.ErrorInfo(), "Can't load autosaved skin.");
    EXPECT_FALSE(fs::exists(editor.dataFolder() / "autosave_skin.png.torn"));
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(editor.dataFolder())) {
        // The prefix ends in a dot, so a fresh autosave_skin.png isn't counted, only a file with
        // something added to the name.
        if (entry.path().filename().string().starts_with("autosave_skin.png.")) ++aside;
    }
    EXPECT_EQ(aside, 1);
}

TEST(SkinFiles, TheFirstFrameTakesAutosavePngOnlyWhenItIsASkin) {
    for (int size : {64, 22}) {
        SCOPED_TRACE(size);
        SkinEditor editor;
        // Either a 64x64 skin or a 22x17 picture, which is no skin size, both in the same plain
        // colour.
        Texture picture = Picture(size, size == 64 ? 64 : 17, [](int, int) { return Color32(9, 99, 199, 255); });
        WritePicture(editor.dataFolder() / "autosave.png", *picture);
        editor.Build(2);
        // That colour at (9, 50), a pixel of the head's front, tells whether the picture became
        // the skin.
        bool taken = editor.character().skin->GetPixel32(9, 50) == Color32(9, 99, 199, 255);
        EXPECT_EQ(taken, size == 64);
        // Holds in both rounds: whichever skin won, the faces show the same one.
        EXPECT_EQ(editor.TileColor("head.front", 1, 2), editor.character().skin->GetPixel(9, 50));
    }
}

}  // namespace

namespace {

TEST(SkinFiles, AnImportedSkinIsOnTheFacesAndInTheNextAutosave) {
    SkinEditor editor;
    editor.Build();
    Texture skin = Picture(64, 64, Unique);
    WritePicture(editor.external.Path() / "picked.png", *skin);
    // RefreshOnReload isn't called in this test, so the faces have to follow the import through
    // the editor's own wiring.
    editor.Call("Character.LoadTextureFromDisk", (editor.external.Path() / "picked.png").string());
    // rightLeg.back starts at image (12, 20) and is 12 high, so its lowest texture row is 64 - 20
    // - 12 = 32. Tile (2, 3) is texture (14, 35), the pixel looked up in the autosave below.
    EXPECT_EQ(editor.TileColor("rightLeg.back", 2, 3), skin->GetPixel(12 + 2, 64 - 20 - 12 + 3));
    editor.RunFor(1.1f);
    Texture saved = ReadPicture(editor.dataFolder() / "autosave_skin.png");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GetPixel32(14, 35), skin->GetPixel32(14, 35));
}

}  // namespace
