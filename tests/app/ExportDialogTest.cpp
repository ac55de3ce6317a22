// The export dialog: the forms it offers for each layout, and its exports behind the forced ad
// gate, with an ad to show (test mode) and without one.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "EditorFixture.h"
#include "core/RootView.h"
#include "engine/platform/TextureRequest.h"
#include "engine/sandbox/AdSandbox.h"
#include "engine/ui/Text.h"
#include "promo/ads/KorvelAd.h"
#include "scenes/AdObjects.h"
#include "screens/SaveCharacterCanvas.h"
#include "screens/ToastManager.h"
#include "support/LoopbackHttpServer.h"

namespace {

namespace fs = std::filesystem;
using Main::View::SaveCharacterCanvas;

// A null object counts as hidden, so a form that was never created passes the checks for hidden
// forms.
bool Shown(const Engine::SceneObject* object) { return object && object->activeSelf(); }

// Builds the editor with its ad layer and a sandbox that never fills a request. Test mode alone
// then decides whether the forced gate lets an export through, and a test can switch it halfway
// and repeat the same click.
class ExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scenes::AdOptions ads;
        ads.settings.probeUrl = probe.Url("/");
        // Set before the ad layer is built, so that a request made while building cannot be filled
        // either.
        editor.runtime.GetService<Engine::Sandbox::AdSandbox>().behaviour().fillRate = 0.0;
        Scenes::BuildAdLayer(editor.runtime, ads);
        editor.Build();
    }
    SaveCharacterCanvas& dialog() { return *editor.parts().saveCharacter; }
    // The step gives the dialog a frame to open. The exports close the dialog, so a test calls
    // this again before each further click.
    void Open() {
        editor.Call("MasterCanvas.ClickButtonSave");
        editor.Step();
        ASSERT_TRUE(Shown(&dialog().gameObject()));
    }
    // Takes the last child as the newest toast and gives an empty string when there is none, so a
    // comparison fails cleanly instead of reading from an empty list.
    std::string LastToast() {
        auto children = ToastManager::Instance(editor.runtime)->tostParent->children();
        return children.empty() ? std::string()
                                : children.back()->gameObject().GetComponentInChildren<Engine::Text>()->text;
    }
    void SetTestMode(bool on) { KorvelSdk::KorvelAd::Instance(editor.runtime)->testMode = on; }

    // Declared before the editor, so the port exists when SetUp takes its URL and is destroyed
    // only after the editor has gone.
    RefusingPort probe;
    EditorFixture editor;
};

TEST_F(ExportDialogTest, TheFormsFollowTheLayout) {
    struct Case {
        int layout;
        std::vector<const char*> shown;
    };
    // Cape512256 and CharacterSkin are in none of the lists, so they must stay hidden in all four
    // layouts.
    const Case cases[] = {{0, {"Cape2217", "Cape6432"}},
                          {1, {"Cape2217", "Cape6432"}},
                          {2, {"Cape2217", "Cape6432"}},  // the HD layout edits the 64x32 model
                          {3, {"Elytra6432"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        editor.Call("Cape.NewSetup", c.layout);
        editor.Step();
        Open();
        // The title is the same for the elytra layout; only the forms tell the layouts apart.
        EXPECT_EQ(dialog().tileText->text, "Export Cape");
        const std::pair<const char*, Engine::SceneObject*> forms[] = {{"Cape2217", dialog().Cape2217},
                                                                      {"Cape6432", dialog().Cape6432},
                                                                      {"Cape512256", dialog().Cape512256},
                                                                      {"Elytra6432", dialog().Elytra6432},
                                                                      {"CharacterSkin", dialog().CharacterSkin}};
        for (auto [name, form] : forms) {
            // Making a std::string compares the text; two plain char pointers would compare
            // addresses.
            bool expected = std::find(c.shown.begin(), c.shown.end(), std::string(name)) != c.shown.end();
            EXPECT_EQ(Shown(form), expected) << name;
        }
        // Closing here makes the next round's Open prove a fresh opening, not a dialog left over
        // from the previous layout.
        editor.Call("SaveCharacterCanvas.ClickCloseButton");
        EXPECT_FALSE(Shown(&dialog().gameObject()));
    }
}

// The same click is made twice with only test mode changed. The dialog closes at the click even
// when the gate refuses, and the refused export uses up no number: the later file is still Skin1.
TEST_F(ExportDialogTest, GalleryExportsNeedAnAdToHaveBeenShown) {
    const fs::path file = editor.gallery.Path() / "Quillet6432" / "Skin1.png";
    Open();
    editor.Call("SaveCharacterCanvas.ClickGalleryButton", 1);
    EXPECT_FALSE(Shown(&dialog().gameObject()));
    // The result of the gate and the file are checked only after half a second of frames, not
    // right after the click.
    editor.RunFor(0.5f);
    EXPECT_EQ(LastToast(), "Ad is not Loaded");
    EXPECT_FALSE(fs::exists(file));

    SetTestMode(true);
    Open();
    editor.Call("SaveCharacterCanvas.ClickGalleryButton", 1);
    editor.RunFor(0.5f);
    EXPECT_TRUE(fs::exists(file));
}

// The gallery copy is made outside the gate, so even the refused first try leaves Skin1 there. The
// second try therefore writes Skin2, and only that one produces custom.png.
TEST_F(ExportDialogTest, TheGameExportCopiesToTheGalleryAtOnceAndWritesTheGameFileAfterTwoAds) {
    const fs::path game = editor.external.Path() / "games" / "com.mojang" / "minecraftpe";
    fs::create_directories(game);
    Open();
    editor.Call("SaveCharacterCanvas.ClickMCPEButton");
    editor.RunFor(0.5f);
    EXPECT_TRUE(fs::exists(editor.gallery.Path() / "Quillet2217" / "Skin1.png")) << "the copy does not wait";
    EXPECT_EQ(LastToast(), "Ad is not Loaded");
    EXPECT_FALSE(fs::exists(game / "custom.png"));

    SetTestMode(true);
    Open();
    editor.Call("SaveCharacterCanvas.ClickMCPEButton");
    editor.RunFor(0.5f);
    EXPECT_TRUE(fs::exists(editor.gallery.Path() / "Quillet2217" / "Skin2.png"));
    EXPECT_TRUE(fs::exists(game / "custom.png"));
}

// The immediate gallery copy of an elytra's game export is in the elytra form: the painted tiles
// are in the file (a 22x17 copy of a 24x22 design came out fully transparent).
TEST_F(ExportDialogTest, TheGameExportOfAnElytraCopiesTheDesignToTheGallery) {
    editor.Call("Cape.NewSetup", 3);
    editor.Step(2);
    editor.Call("ColorController.SetColor", std::string("FFAA00"));
    editor.Call("MasterCanvas.ClickButtonPencil");
    editor.Stroke("elytra.back", {{0, 0}, {3, 5}});
    Open();
    editor.Call("SaveCharacterCanvas.ClickMCPEButton");
    editor.RunFor(0.5f);
    // The 22x17 album must stay empty, which shows that the layout chose the form of the copy.
    EXPECT_FALSE(fs::exists(editor.gallery.Path() / "Quillet2217" / "Skin1.png"));
    // The album is called Quillet512256, but the picture in it is 64x32, as the size checks below
    // expect.
    const fs::path file = editor.gallery.Path() / "Quillet512256" / "Skin1.png";
    ASSERT_TRUE(fs::exists(file));
    auto saved = Engine::TextureRequest::Load("file://" + file.string());
    ASSERT_TRUE(saved.ok());
    const Engine::Texture& picture = **saved;
    const Engine::Texture& skin = *editor.cape().skin;
    EXPECT_EQ(picture.width(), 64);
    EXPECT_EQ(picture.height(), 32);
    int painted = 0;
    for (int x = 0; x < skin.width(); ++x) {
        for (int y = 0; y < skin.height(); ++y) {
            // The design lies at offset (22, 10) in the file: skin pixel (0, 0) is at (22, 10),
            // and the last one of a 24x22 skin, (23, 21), is at (45, 31).
            ASSERT_EQ(picture.GetPixel32(22 + x, 10 + y), skin.GetPixel32(x, y)) << x << ", " << y;
            // Counts the stroke's colour, because two blank pictures would also match pixel for
            // pixel.
            if (skin.GetPixel32(x, y) == Engine::Color32{0xFF, 0xAA, 0x00, 0xFF}) ++painted;
        }
    }
    EXPECT_GT(painted, 0) << "the stroke is in the design";
}

}  // namespace

// In body mode the dialog exports the skin: to the gallery album "Dorvane" and into the game's
// custom.png, each behind the forced gate; the cape's forms are not offered.
TEST_F(ExportDialogTest, InBodyModeTheSkinIsExported) {
    const fs::path game = editor.external.Path() / "games" / "com.mojang" / "minecraftpe";
    fs::create_directories(game);
    editor.Call("MasterCanvas.ClickButtonBody");
    editor.Call("PreviewStage.TogglePaintSkin");  // body mode opens on the preview
    editor.Step();
    Open();
    EXPECT_EQ(dialog().tileText->text, "Export Skin");
    EXPECT_TRUE(Shown(dialog().SkinGallery));
    for (auto* form : {dialog().Cape2217, dialog().Cape6432, dialog().Cape512256, dialog().Elytra6432}) {
        EXPECT_FALSE(Shown(form));
    }
    editor.Call("SaveCharacterCanvas.ClickSkinGalleryButton");
    editor.RunFor(0.5f);
    EXPECT_EQ(LastToast(), "Ad is not Loaded");
    // Unlike the cape's game export, the skin's gallery export leaves nothing behind when the gate
    // refuses.
    EXPECT_FALSE(fs::exists(editor.gallery.Path() / "Dorvane" / "Skin.png"));

    SetTestMode(true);
    Open();
    editor.Call("SaveCharacterCanvas.ClickSkinGalleryButton");
    editor.RunFor(0.5f);
    // The gallery export closed the dialog, so it is opened again for the game export.
    Open();
    editor.Call("SaveCharacterCanvas.ClickMCPEButton");
    editor.RunFor(0.5f);
    auto skin = Engine::TextureRequest::Load("file://" + (editor.gallery.Path() / "Dorvane" / "Skin.png").string());
    ASSERT_TRUE(skin.ok());
    EXPECT_EQ((*skin)->width(), 64);
    EXPECT_EQ((*skin)->height(), 64);
    auto custom = Engine::TextureRequest::Load("file://" + (game / "custom.png").string());
    ASSERT_TRUE(custom.ok());
    // A height of 64 tells the skin from a cape, which would be 17 high in the game's file.
    EXPECT_EQ((*custom)->height(), 64);
    EXPECT_FALSE(fs::exists(editor.gallery.Path() / "Quillet2217")) << "no cape copy in body mode";

    // A second click on the same button leaves body mode; the title and the hidden SkinGallery
    // form show that the dialog follows the mode each time it opens.
    editor.Call("MasterCanvas.ClickButtonBody");
    editor.Step();
    Open();
    EXPECT_EQ(dialog().tileText->text, "Export Cape");
    EXPECT_FALSE(Shown(dialog().SkinGallery));
}
