// Exports of the design: to the gallery onto the template of each layout, and into the game's
// custom-skin file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "EditorPictures.h"
#include "core/RootView.h"
#include "engine/core/Log.h"
#include "engine/platform/TextureRequest.h"
#include "engine/ui/Text.h"
#include "screens/ErrorCanvas.h"
#include "screens/InfoCanvas.h"
#include "screens/RatingController.h"

namespace fs = std::filesystem;
using EditorPictures::ShowsRectangle;

namespace {

// Gives nullptr, besides a failed expectation, when the file can't be loaded. Callers test the
// pointer before they read pixels from it.
std::shared_ptr<Engine::Texture> ReadPicture(const fs::path& file) {
    auto loaded = Engine::TextureRequest::Load("file://" + file.string());
    EXPECT_TRUE(loaded.ok()) << file;
    return loaded ? *loaded : nullptr;
}

// Reads the template from the source assets and not from the editor's data folder, so the expected
// pixels don't depend on a copy the app could have changed.
std::shared_ptr<Engine::Texture> Resource(const std::string& name) {
    return ReadPicture(fs::path(DORVANE_SOURCE_ASSETS_DIR) / (name + ".png"));
}

// A missing object counts as not visible, so tests can ask about canvases that may not exist. Only
// the object's own flag is read.
bool Visible(Engine::SceneObject* object) { return object && object->activeSelf(); }

class CapeExportTest : public ::testing::Test {
protected:
    // The export number and the layout go into the store before Build, because the scene picks its
    // model from LastMode while it is being built. Tests that need other stored values or folders
    // also set them before calling this.
    void Start(int lastSavedIndex = 0, int layout = 0) {
        ASSERT_TRUE(editor.store.SetInt("LastSavedIndex", lastSavedIndex).ok());
        ASSERT_TRUE(editor.store.SetInt("LastMode", layout).ok());
        editor.Build();
        editor.RunFor(0.1f);  // the templates have loaded
    }
    Main::View::RootView& view() { return *editor.parts().view; }
    // Looked up through the runtime at each call, so it is only usable after Start has built the
    // scene.
    Main::Controller::RatingController& rating() {
        return *Main::Controller::RatingController::instance(editor.runtime);
    }

    EditorFixture editor;
};

struct GalleryCase {
    // The export form handed to Cape.SaveGallery. It is independent of the layout: form 2 is
    // tested with a layout 0 design.
    int index;
    int layout;  // the design being edited
    const char* album;
    const char* templateName;
    // Where the design's bottom-left pixel lands on the template, in template pixels counted from
    // the bottom left.
    int cornerX, cornerY;
};

class GalleryExport : public CapeExportTest, public ::testing::WithParamInterface<GalleryCase> {};

TEST_P(GalleryExport, ComposesTheDesignOntoTheTemplateAndSavesItUnderTheNextNumber) {
    const GalleryCase& c = GetParam();
    // The last number used is 6, so this export must become Skin7.png.
    Start(6, c.layout);
    // The stroke has to go onto the model being shown, so layout 3 sets up a new elytra and paints
    // one of its faces, while the other layouts paint the cape.
    if (c.layout == 3) {
        editor.Call("Cape.NewSetup", 3);
        editor.Stroke("elytra.back", {{0, 0}, {3, 5}});
    } else {
        editor.Stroke("cape.front", {{0, 0}, {4, 7}});
    }

    editor.Call("Cape.SaveGallery", c.index);
    // The number is taken at once, before the file exists. An export started during the wait
    // therefore gets a number of its own.
    EXPECT_EQ(editor.store.GetInt("LastSavedIndex", 0), 7);
    fs::path file = editor.gallery.Path() / c.album / "Skin7.png";
    editor.RunFor(0.1f);
    EXPECT_FALSE(fs::exists(file)) << "the save waits 0.2 s";
    // 0.1 s and 0.15 s make 0.25 s, just past the wait of 0.2 s.
    editor.RunFor(0.15f);
    ASSERT_TRUE(fs::exists(file));

    auto saved = ReadPicture(file);
    auto original = Resource(c.templateName);
    const Engine::Texture& skin = *editor.cape().skin;
    ASSERT_TRUE(saved && original);
    EXPECT_EQ(saved->width(), original->width());
    EXPECT_EQ(saved->height(), original->height());
    // Each pixel has to come from the design inside its rectangle and from the template outside
    // it. With the corner at (0, 15), pixel (3, 20) is design pixel (3, 5), while (3, 14) gives sy
    // = -1 and must still be the template's.
    for (int x = 0; x < saved->width(); ++x) {
        for (int y = 0; y < saved->height(); ++y) {
            int sx = x - c.cornerX, sy = y - c.cornerY;
            bool inside = sx >= 0 && sy >= 0 && sx < skin.width() && sy < skin.height();
            // Inside the rectangle the design replaces the template even where it is transparent.
            // Nothing is blended.
            Engine::Color32 expected = inside ? skin.GetPixel32(sx, sy) : original->GetPixel32(x, y);
            ASSERT_EQ(saved->GetPixel32(x, y), expected) << "pixel " << x << ", " << y;
        }
    }
    EXPECT_TRUE(Visible(rating().succesfullPooup));
    EXPECT_TRUE(rating().rateCanvas && Visible(&rating().rateCanvas->gameObject()));
    // The template file itself stays as it was.
    auto templateFile =
        ReadPicture(editor.dataFolder() / (std::string("p") + char('0' + std::min(c.index, 3)) + ".png"));
    EXPECT_TRUE(templateFile && ShowsRectangle(*templateFile, *original, 0, 0));
}

// Forms 2 and 3 share an album but use different templates and corners: the cape goes to (0, 15)
// and the elytra to (22, 10).
INSTANTIATE_TEST_SUITE_P(EveryForm, GalleryExport,
                         ::testing::Values(GalleryCase{0, 0, "Quillet2217", "cape/p0", 0, 0},
                                           GalleryCase{1, 1, "Quillet6432", "cape/p1", 0, 15},
                                           GalleryCase{2, 0, "Quillet512256", "cape/p2", 0, 15},
                                           GalleryCase{3, 3, "Quillet512256", "cape/p3", 22, 10}));

TEST_F(CapeExportTest, TwoExportsInARowTakeTheNextTwoNumbersAndARatedUserSeesNoPrompt) {
    // Marks the user as having rated before the scene is built. The success popup must still
    // appear, only the rating prompt stays away.
    ASSERT_TRUE(editor.store.SetInt("Rate", 1).ok());
    Start(2);
    editor.Call("Cape.SaveGallery", 0);
    // 0.3 s outlasts the 0.2 s wait, so the first file is written before the second export begins.
    editor.RunFor(0.3f);
    editor.Call("Cape.SaveGallery", 0);
    editor.RunFor(0.3f);
    EXPECT_TRUE(fs::exists(editor.gallery.Path() / "Quillet2217" / "Skin3.png"));
    EXPECT_TRUE(fs::exists(editor.gallery.Path() / "Quillet2217" / "Skin4.png"));
    EXPECT_FALSE(rating().rateCanvas && Visible(&rating().rateCanvas->gameObject()));
    EXPECT_TRUE(Visible(rating().succesfullPooup));
}

TEST_F(CapeExportTest, TheExportNumberStopsAtTheLargestIntInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // One more than the largest int would overflow to a negative number, so the export keeps the
    // number as it is and uses it in the file name.
    Start(kMax);
    editor.Call("Cape.SaveGallery", 0);
    editor.RunFor(0.3f);
    EXPECT_EQ(editor.store.GetInt("LastSavedIndex", 0), kMax);
    EXPECT_TRUE(fs::exists(editor.gallery.Path() / "Quillet2217" / "Skin2147483647.png"));

    // A number past int in the store counts as the largest int; the file name is not taken twice.
    ASSERT_TRUE(editor.store.SetInt("LastSavedIndex", std::int64_t{1} << 40).ok());
    editor.Call("Cape.SaveGallery", 0);
    editor.RunFor(0.3f);
    EXPECT_EQ(editor.store.GetInt("LastSavedIndex", 0), kMax);
    // The number can't grow, so both exports ask for the same name. The second gets a suffix and
    // the first file is not overwritten.
    EXPECT_TRUE(fs::exists(editor.gallery.Path() / "Quillet2217" / "Skin2147483647 (1).png"));
}

TEST_F(CapeExportTest, AGallerySaveThatCannotHappenIsToldAsAnErrorNotAsASuccess) {
    Start();
    editor.cape().capeTexture2217 = nullptr;  // as when the built-in template is missing
    editor.Call("Cape.SaveGallery", 0);
    editor.RunFor(0.3f);
    // Not even the album folder may be left behind, which shows that the export gave up before
    // touching the gallery.
    EXPECT_FALSE(fs::exists(editor.gallery.Path() / "Quillet2217"));
    EXPECT_FALSE(Visible(rating().succesfullPooup));
    ASSERT_TRUE(Visible(&view().errorCanvas->gameObject()));
    EXPECT_EQ(view().errorCanvas->info->text, "Can't save skin to gallery.");
}

// The game's folder below the external-storage root, at the given depth of sub-folders.
fs::path MakeGameFolder(const fs::path& base) {
    fs::path folder = base / "games" / "com.mojang" / "minecraftpe";
    // Creates the missing parents too, so it works below a folder that doesn't exist yet.
    fs::create_directories(folder);
    return folder;
}

TEST_F(CapeExportTest, TheGameFileGoesIntoTheShallowestGameFolderAtTheDesignsOwnSize) {
    // The storage root lies two levels below "storage", and a game folder exists at both places.
    // The export has to look above the root it was given and prefer the upper folder.
    fs::path root = editor.external.Path() / "storage" / "emulated" / "0";
    fs::path shallow = MakeGameFolder(editor.external.Path() / "storage");
    fs::path deep = MakeGameFolder(root);
    editor.runtime.GetService<Engine::Platform>().SetExternalStorageRoot(root);
    Start();
    editor.Stroke("cape.front", {{1, 1}, {2, 2}});

    editor.Call("Cape.SaveMCPE");
    EXPECT_FALSE(fs::exists(deep / "custom.png"));
    // Read straight after the call with no time run in between: this export, unlike the one to the
    // gallery, writes before it returns.
    auto written = ReadPicture(shallow / "custom.png");
    ASSERT_TRUE(written);
    // The file has the size of the design itself. It is not laid onto a 64x32 or 512x256 template.
    EXPECT_EQ(written->width(), 22);
    EXPECT_EQ(written->height(), 17);
    EXPECT_TRUE(ShowsRectangle(*written, *editor.cape().skin, 0, 0));
    ASSERT_TRUE(Visible(&view().infoCanvas->gameObject()));
    EXPECT_EQ(view().infoCanvas->title->text, "Success!");
    EXPECT_EQ(view().infoCanvas->info->text, "Please restart MCPE :D");
    EXPECT_FALSE(Visible(rating().succesfullPooup)) << "only the gallery export shows it";
    EXPECT_TRUE(rating().rateCanvas && Visible(&rating().rateCanvas->gameObject()));
}

TEST_F(CapeExportTest, AnElytraGoesToTheGameAt24x22) {
    MakeGameFolder(editor.external.Path());
    Start(0, 3);
    editor.Call("Cape.NewSetup", 3);
    editor.Call("Cape.SaveMCPE");
    auto written = ReadPicture(editor.external.Path() / "games/com.mojang/minecraftpe/custom.png");
    ASSERT_TRUE(written);
    // The elytra's own rectangle is written, not the 64x32 picture that such a rectangle is cut
    // from on import.
    EXPECT_EQ(written->width(), 24);
    EXPECT_EQ(written->height(), 22);
}

TEST_F(CapeExportTest, WithoutTheGameFolderOrWhenTheWriteFailsTheUserIsToldAndTheAppGoesOn) {
    Start();
    // No game folder has been made in this test, so the search finds nothing to write into.
    editor.Call("Cape.SaveMCPE");
    ASSERT_TRUE(Visible(&view().errorCanvas->gameObject()));
    EXPECT_EQ(view().errorCanvas->title->text, "Can't Save MCPE Skin");
    EXPECT_EQ(view().errorCanvas->info->text, "Please export to Gallery instead.");
    // The rating prompt comes up after a failed export as well.
    EXPECT_TRUE(rating().rateCanvas && Visible(&rating().rateCanvas->gameObject()));

    // Hidden again so that the check after the second export can only be met by a new error.
    view().errorCanvas->Hide();
    // A folder in the way of custom.png makes the write fail.
    fs::create_directories(MakeGameFolder(editor.external.Path()) / "custom.png");
    editor.Call("Cape.SaveMCPE");
    EXPECT_TRUE(Visible(&view().errorCanvas->gameObject()));
    EXPECT_FALSE(Visible(&view().infoCanvas->gameObject()));
    // One more frame shows that the app keeps running after both failures.
    editor.Step();
}

}  // namespace
