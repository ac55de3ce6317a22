// The history of recent designs: kept atomically in the data folder, capped, newest first, filled
// before every replacement of the design and reopened through the import road of its layout; and
// the export success pop-up's file name and "Show in folder".

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "EditorFixture.h"
#include "core/CapeResolution.h"
#include "engine/platform/DroppedFiles.h"
#include "engine/platform/FilePicker.h"
#include "engine/platform/FolderOpener.h"
#include "engine/ui/Text.h"
#include "scenes/EditorParts.h"
#include "screens/RatingController.h"
#include "screens/RecentDesignsPanel.h"
#include "storage/RecentDesigns.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Main::Storage::RecentDesign;
using Main::Storage::RecentDesigns;

Engine::Texture Plain(int width, int height, Engine::Color32 color) {
    Engine::Texture texture(width, height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) texture.SetPixel32(x, y, color);
    }
    return texture;
}

// Lists names without descending into subfolders. The iterator throws if the folder does not
// exist, so callers must have let the history create it first.
std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The same colour as the "FF0000" that the tests pick for their strokes, in the form that tile
// colours are compared in.
const Engine::Color kRed(1.0f, 0.0f, 0.0f, 1.0f);

}  // namespace

// The 33 designs carry times 1000 to 1032. With 30 kept, the three oldest (1000, 1001 and 1002)
// go, leaving 1032 in front and 1003 at the back.
TEST(RecentDesigns, KeepsTheLast30NewestFirstAndRemovesTheOlderFiles) {
    TempFolder data;
    RecentDesigns history(data.Path());
    for (int n = 0; n < 33; ++n) {
        // The red channel changes with n, so no design equals the one before it and none is
        // dropped as a repeat.
        ASSERT_TRUE(history.Add(Plain(22, 17, {uint8_t(n), 0, 0, 255}), n % 4, 1000 + n).ok());
    }
    auto list = history.List();
    ASSERT_EQ(list.size(), RecentDesigns::kKept);
    EXPECT_EQ(list.front().time, 1032);
    EXPECT_EQ(list.front().layout, 32 % 4);
    EXPECT_EQ(list.back().time, 1003);
    // Strictly falling times rule out both a wrong order and an entry listed twice.
    for (size_t n = 1; n < list.size(); ++n) EXPECT_GT(list[n - 1].time, list[n].time);
    // Only the list and the pictures it names are left: no older picture, no temporary file.
    std::set<std::string> expected = {RecentDesigns::kListFile};
    for (const RecentDesign& design : list) expected.insert(design.file);
    EXPECT_EQ(FilesIn(history.folder()), expected);
    auto newest = history.Load(list.front());
    ASSERT_TRUE(newest.ok());
    // Red 32 belongs to the last picture added (n = 32), which ties the listed entry to the right
    // file on disk.
    EXPECT_EQ((*newest)->GetPixel32(3, 4), Engine::Color32(32, 0, 0, 255));
}

TEST(RecentDesigns, TheSameDesignTwiceInARowIsKeptOnce) {
    TempFolder data;
    RecentDesigns history(data.Path());
    Engine::Texture picture = Plain(22, 17, {9, 9, 9, 255});
    ASSERT_TRUE(history.Add(picture, 0, 1).ok());
    // Leaving out a repeat counts as success, so callers need not treat it as a failed save.
    ASSERT_TRUE(history.Add(picture, 0, 2).ok());
    EXPECT_EQ(history.List().size(), 1u);
    // The pixels are the same but the layout differs, so the comparison must cover both.
    ASSERT_TRUE(history.Add(picture, 1, 3).ok()) << "another layout is another design";
    EXPECT_EQ(history.List().size(), 2u);
}

// Two kinds of bad list are handled differently. Text that does not parse is moved aside as a
// whole and the history starts empty, while a readable list stays in place and loses only its
// unusable entries.
TEST(RecentDesigns, ADamagedListIsSetAsideAndNamesOutsideTheFolderAreIgnored) {
    const struct {
        const char* name;
        const char* list;
        // For the readable list one entry of three survives: the first name climbs out of the
        // folder and the second has layout 9. None of the pictures exists on disk here, so listing
        // does not depend on finding the files.
        size_t kept;
        bool setAside;
    } cases[] = {
        {"not json", "{\"designs\": [", 0, true},
        {"escaping name", R"({"next": 5, "designs": [{"file": "../autosave.png", "layout": 0, "time": 1},
                                                 {"file": "design4.png", "layout": 9, "time": 2},
                                                 {"file": "design3.png", "layout": 3, "time": 3}]})",
         1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        // The list has to be in place before the history is created over the folder, as it would
        // be at a later start of the app.
        data.Write(fs::path(RecentDesigns::kFolder) / RecentDesigns::kListFile, c.list);
        RecentDesigns history(data.Path());
        EXPECT_EQ(history.List().size(), c.kept);
        int asideCount = 0;
        // Each match adds one. Only the prefix is compared, because the rest of the name is not
        // fixed by this test.
        for (const std::string& name : FilesIn(history.folder())) asideCount += name.starts_with("recent.json.corrupt-");
        EXPECT_EQ(asideCount, c.setAside ? 1 : 0);
        // Adding must work after either kind of damage, and the new entry goes in front of
        // whatever was kept.
        ASSERT_TRUE(history.Add(Plain(22, 17, {1, 2, 3, 255}), 0, 10).ok());
        EXPECT_EQ(history.List().size(), c.kept + 1);
        EXPECT_EQ(history.List().front().time, 10);
    }
}

// A full round trip for three layouts: paint one tile, replace the design, reopen the kept one,
// and find the tile again. The tile's colour is checked before, between and after, so the red at
// the end can only have come from the history.
TEST(RecentDesigns, ANewDesignKeepsThePaintedOneWhichReopensThroughItsImport) {
    const struct {
        Main::View::CapeResolution layout;
        const char* part;
    } cases[] = {{Main::View::CapeResolution::C2217, "cape.front"},
                 {Main::View::CapeResolution::C6432, "cape.front"},
                 {Main::View::CapeResolution::Elytra6432, "elytra.back"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.layout));
        EditorFixture editor;
        editor.Build();
        editor.Call("Cape.NewSetup", int(c.layout));
        editor.Step();
        editor.Call("ColorController.SetColor", std::string("FF0000"));
        editor.Stroke(c.part, {{2, 3}});
        ASSERT_TRUE(editor.TileColor(c.part, 2, 3) == kRed);
        editor.Call("Cape.NewSetup", 0);
        editor.Step();
        // Proves that the replacement really cleared the stroke; without this the final colour
        // check could pass with nothing reopened.
        ASSERT_FALSE(editor.TileColor("cape.front", 2, 3) == kRed);

        RecentDesigns history(editor.dataFolder());
        auto list = history.List();
        // The first layout switch also replaces a design, so the exact number is left open and
        // later checks count from this list's size.
        ASSERT_GE(list.size(), 1u);
        EXPECT_EQ(list.front().layout, int(c.layout));

        editor.Call("RecentDesigns.Open");
        editor.Step();
        auto* panel = editor.parts().recentDesigns;
        ASSERT_TRUE(panel->isOpen());
        ASSERT_EQ(panel->shown().size(), list.size());
        // The argument is a position in the newest-first list, so 0 is the design painted above.
        editor.Call("RecentDesigns.Reopen", 0);
        editor.Step();
        EXPECT_FALSE(panel->isOpen());
        EXPECT_EQ(editor.cape().LastMode(), int(c.layout));
        EXPECT_TRUE(editor.TileColor(c.part, 2, 3) == kRed);
        // The plain design the reopen replaced is the newest entry now.
        auto after = history.List();
        // Reopening replaces a design like any other road does, so the history grows by one
        // instead of moving the reopened entry.
        EXPECT_EQ(after.size(), list.size() + 1);
        EXPECT_EQ(after.front().layout, 0);
    }
}

// A skin replaced by another (here the default skin) is kept too, and reopens on the character.
TEST(RecentDesigns, AReplacedSkinIsKeptAndReopensOnTheCharacter) {
    EditorFixture editor;
    editor.Build();
    editor.Step(2);
    editor.Call("MasterCanvas.ClickButtonBody");
    editor.Call("PreviewStage.TogglePaintSkin");
    editor.Call("MasterCanvas.ClickButtonPencil");
    editor.Call("ColorController.SetColor", std::string("FF0000"));
    editor.Stroke("body.back", {{1, 2}});
    ASSERT_TRUE(editor.TileColor("body.back", 1, 2) == kRed);
    editor.Call("Character.LoadSteveSkin");
    editor.Step();
    // The default skin must differ at this tile, or the red found after reopening would prove
    // nothing.
    ASSERT_FALSE(editor.TileColor("body.back", 1, 2) == kRed);

    // A new history object over the same folder sees only what the editor wrote to disk, so this
    // also checks that the entry was saved.
    auto list = RecentDesigns(editor.dataFolder()).List();
    ASSERT_EQ(list.size(), 1u);
    // Skins share the list with capes and are told apart by this layout value, which decides that
    // the entry goes back to the character.
    EXPECT_EQ(list.front().layout, RecentDesigns::kSkinLayout);
    auto kept = RecentDesigns(editor.dataFolder()).Load(list.front());
    ASSERT_TRUE(kept.ok());
    // The whole 64x64 skin is kept, not just the part that was painted.
    EXPECT_EQ((*kept)->width(), 64);
    EXPECT_EQ((*kept)->height(), 64);

    editor.Call("RecentDesigns.Open");
    editor.Step();
    editor.Call("RecentDesigns.Reopen", 0);
    editor.Step();
    EXPECT_TRUE(editor.TileColor("body.back", 1, 2) == kRed);
    EXPECT_EQ(editor.cape().LastMode(), 0) << "the cape's design is left as it was";
}

// The catalogue and the ready-made designs replace the design too: it is kept first.
TEST(RecentDesigns, ACatalogueCapeOrAReadyMadeDesignKeepsTheDesignItReplaces) {
    for (const char* road : {"catalogue", "collection"}) {
        SCOPED_TRACE(road);
        EditorFixture editor;
        editor.Build();
        editor.Call("ColorController.SetColor", std::string("FF0000"));
        editor.Stroke("cape.front", {{4, 5}});
        // Wrapped in a string so that the text is compared; two char pointers would compare
        // addresses.
        if (std::string(road) == "catalogue") {
            editor.Call("CapeController.ChangeCapTexture", 1);
        } else {
            // This road takes two calls, choosing the design and then editing it, where the
            // catalogue changes the texture in one.
            editor.Call("CapeEltraView.SelectCape", 7);
            editor.Call("CapeEltraView.EditCape");
        }
        editor.Step(2);
        auto list = RecentDesigns(editor.dataFolder()).List();
        ASSERT_EQ(list.size(), 1u);
        auto kept = RecentDesigns(editor.dataFolder()).Load(list.front());
        ASSERT_TRUE(kept.ok());
        EXPECT_EQ((*kept)->GetPixel32(5, 5), Engine::Color32(255, 0, 0, 255));
    }
}

// Three ways of bringing in a file must all save the painted cape first. Each function only starts
// its import; the frames and the checks that follow are shared.
TEST(RecentDesigns, AnImportKeepsTheDesignItReplaces) {
    const struct {
        const char* name;
        std::function<void(EditorFixture&, const fs::path&)> import;
    } roads[] = {
        {"named operation",
         [](EditorFixture& editor, const fs::path& file) {
             editor.Call("CapeController.ChangePickCapeTexture", file.string());
         }},
        {"gallery picker",
         [](EditorFixture& editor, const fs::path& file) {
             editor.Call("MasterCanvas.OnclickCapePickFromGalleryButton", 0);
             // The picker's request has to be open before it can be answered, so a frame runs
             // between the click and the answer.
             editor.Step();
             editor.runtime.GetService<Engine::FilePicker>().Answer(file);
         }},
        {"file dropped on the window",
         [](EditorFixture& editor, const fs::path& file) {
             editor.Call("MasterCanvas.OnclickElytraPickFromGalleryButton");
             editor.Step();
             // Delivery returns true only if something accepted the file, which here is the elytra
             // choice opened just before.
             EXPECT_TRUE(Engine::DeliverDroppedFiles(editor.runtime, {file.string()}));
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        EditorFixture editor;
        editor.Build();
        editor.Call("ColorController.SetColor", std::string("FF0000"));
        editor.Stroke("cape.front", {{4, 5}});
        // Blue all over, so a red pixel in the kept picture cannot come from the imported file.
        Engine::Texture picture = Plain(64, 32, {0, 0, 255, 255});
        auto png = picture.EncodeToPNG();
        ASSERT_TRUE(png.ok());
        fs::path file = editor.gallery.Write("blue.png", std::string(png->begin(), png->end()));
        road.import(editor, file);
        editor.Step(3);
        auto list = RecentDesigns(editor.dataFolder()).List();
        ASSERT_EQ(list.size(), 1u);
        // Layout 0 is that of the replaced design, not of the 64x32 picture that came in.
        EXPECT_EQ(list.front().layout, 0);
        auto kept = RecentDesigns(editor.dataFolder()).Load(list.front());
        ASSERT_TRUE(kept.ok());
        // Tile [4, 5] of the cape's outer face is texture pixel (1 + 4, 0 + 5).
        EXPECT_EQ((*kept)->GetPixel32(5, 5), Engine::Color32(255, 0, 0, 255));
        EXPECT_NE(editor.cape().LastMode(), 0) << "the 64x32 import went ahead";
    }
}

// One text object is looked up once and read again after each export, and the folder button must
// follow the latest export instead of a fixed album.
TEST(RecentDesigns, TheSuccessPopUpNamesTheFileAndShowsItsFolder) {
    EditorFixture editor;
    editor.Build();
    auto* popup = editor.parts().ratingController->succesfullPooup;
    Engine::SceneObject* file = nullptr;
    for (auto* text : popup->GetComponentsInChildren<Engine::Text>(true)) {
        if (text->gameObject().name == "SavedFile") file = &text->gameObject();
    }
    ASSERT_NE(file, nullptr);
    struct Export {
        const char* operation;
        // Album folder and file name, relative to the gallery; the folder part is used again below
        // to work out which address must be opened.
        std::string shown;
    };
    // The cape's, the painted skin's and the preview's skin's (in body mode).
    const Export exports[] = {{"Cape.SaveGallery", "Quillet2217/Skin1.png"},
                              {"Character.SaveGallery", "Dorvane/Skin.png"},
                              {"CharacterMain.SaveGallery", "Dorvane/CharacterSkin.png"}};
    auto& opener = editor.runtime.GetService<Engine::FolderOpener>();
    for (const Export& e : exports) {
        SCOPED_TRACE(e.operation);
        // Body mode is entered only for this export and is not left again, so its row has to stay
        // last in the table.
        if (std::string(e.operation) == "CharacterMain.SaveGallery") {
            editor.Call("MasterCanvas.ClickButtonBody");
            editor.Step(3);
        }
        // Hidden first, so that finding the pop-up active below can only be due to this export.
        popup->SetActive(false);
        if (std::string(e.operation) == "Cape.SaveGallery") {
            editor.Call(e.operation, 0);
        } else {
            editor.Call(e.operation);
        }
        editor.RunFor(0.5f);
        ASSERT_TRUE(popup->activeSelf());
        EXPECT_EQ(file->GetComponent<Engine::Text>()->text, e.shown);
        // The opener's record grows over the loop, so the test compares with the count before the
        // click.
        const size_t before = opener.opened().size();
        editor.Call("SuccessPopUp.ShowInFolder");
        ASSERT_EQ(opener.opened().size(), before + 1);
        // Dropping the file name turns "Dorvane/Skin.png" into the album folder "Dorvane".
        const fs::path album = editor.gallery.Path() / fs::path(e.shown).parent_path();
        // The canonical path resolves symbolic links, which matters when the temporary folder is
        // itself reached through one. It also requires the album to exist.
        EXPECT_EQ(opener.opened().back(), Engine::FolderOpener::FileUrl(fs::canonical(album)));
    }
}

TEST(FolderOpener, OpensOnlyAnExistingFolderAsAnEncodedFileAddress) {
    TempFolder root;
    // A name full of characters that mean something to a shell or in an address: space, semicolon,
    // dollar sign, brackets and percent sign.
    fs::path odd = root.Path() / "a b;$(x)%";
    fs::create_directories(odd);
    Engine::Runtime runtime;
    auto& opener = runtime.GetService<Engine::FolderOpener>();
    std::vector<std::string> handed;
    // Takes the place of the real opener, so nothing is launched and each address handed over is
    // recorded.
    opener.SetOpener([&](const std::string& url) -> Engine::Result<void> {
        handed.push_back(url);
        return {};
    });
    EXPECT_FALSE(opener.OpenFolder(root.Path() / "missing").ok());
    EXPECT_FALSE(opener.OpenFolder(root.Write("file.txt", "x")).ok());
    ASSERT_TRUE(opener.OpenFolder(odd).ok());
    // One address after three calls shows that the missing folder and the plain file were turned
    // down before reaching the opener.
    ASSERT_EQ(handed.size(), 1u);
    // Slashes and letters stay as they are, and the rest is percent-encoded: space to %20,
    // semicolon to %3B, dollar to %24, brackets to %28 and %29. The percent sign itself becomes
    // %25, so decoding gives the exact name back.
    EXPECT_EQ(handed[0], "file://" + root.Path().string() + "/a%20b%3B%24%28x%29%25");
}
