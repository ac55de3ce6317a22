// The animated preview in body mode: the variant and rig each skin picks, the cape or elytra it
// wears from the fresh autosave, the skin shared with the painted character, the downloads and
// the export dialog's character mode.

#include <gtest/gtest.h>

#include <filesystem>

#include "SkinFixture.h"
#include "core/RandomSkinController.h"
#include "core/RootController.h"
#include "engine/core/Animator.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/platform/FilePicker.h"
#include "engine/sandbox/AdSandbox.h"
#include "engine/ui/Text.h"
#include "scenes/AdObjects.h"
#include "scenes/PreviewStage.h"
#include "screens/MasterCanvas.h"
#include "screens/SaveCharacterCanvas.h"
#include "storage/CharacterMainStorage.h"
#include "storage/PreviewWear.h"
#include "support/LoopbackHttpServer.h"

#include <chrono>
#include <thread>

using namespace SkinTest;

namespace {

using Main::View::CharacterMainStorage;

// Adds the animated preview to the skin editor fixture. The accessors search the runtime again on
// each call and dereference the result unchecked, so Build has to come first. They pass true to
// the search and so find the preview while it is hidden, which the tests rely on after leaving
// body mode.
class PreviewEditor : public SkinEditor {
public:
    CharacterMainStorage& preview() { return *runtime.FindObjectOfType<CharacterMainStorage>(true); }
    Scenes::PreviewStage& stage() { return *runtime.FindObjectOfType<Scenes::PreviewStage>(true); }
    // The animator sits on the same object as the storage component, so hiding the preview hides
    // both together.
    Engine::Animator& animator() { return *preview().gameObject().GetComponent<Engine::Animator>(); }
    Main::View::CapeMain2217& capeWear() { return *runtime.FindObjectOfType<Main::View::CapeMain2217>(true); }
    Main::View::ElytraMain& elytra() { return *runtime.FindObjectOfType<Main::View::ElytraMain>(true); }
    // The body button is a toggle, so calling this while body mode is already on would leave it.
    // The ASSERT returns only from this helper; the test that called it carries on.
    void EnterBodyMode() {
        Call("MasterCanvas.ClickButtonBody");
        Step(2);
        ASSERT_TRUE(preview().gameObject().ActiveInHierarchy());
    }
    // Exactly one rig boolean and one variant: returns the variant's name.
    std::string CheckOneOfEach() {
        // Adding up the booleans catches a rig that was left set beside the new one, which a check
        // of the expected name alone would miss. These are EXPECTs because an ASSERT cannot be
        // used in a function that returns a value.
        int trues = 0;
        for (const char* name : {"Anim1", "Anim2", "Anim3"}) trues += animator().GetBool(name);
        EXPECT_EQ(trues, 1);
        int shown = 0;
        for (auto* variant : {preview().player64x32, preview().player64x64, preview().playerSlim})
            shown += variant->activeSelf();
        EXPECT_EQ(shown, 1);
        return preview().variantName();
    }
    // Hands out the pointer and not the pixels, so a test can tell whether two pieces share one
    // picture or merely hold equal ones.
    static std::shared_ptr<Engine::Texture> PieceTexture(Engine::SceneObject* piece) {
        return piece->GetComponent<Engine::MeshRenderer>()->material->mainTexture;
    }
};

// The height is looked at first. Any height but 64 gives player64x32 with Anim1. At 64 the alpha
// of pixel (50, 44) decides: 0 means playerSlim with Anim2, and anything else, even 1, means
// player64x64 with Anim3.
TEST(Preview, EachSkinPicksItsVariantAndRig) {
    struct Case {
        int width, height;
        uint8_t alphaAt50x44;
        const char* variant;
        const char* rig;
    } cases[] = {
        {64, 32, 255, "player64x32", "Anim1"}, {64, 64, 255, "player64x64", "Anim3"},
        {64, 64, 0, "playerSlim", "Anim2"},    {22, 17, 255, "player64x32", "Anim1"},  // any height but 64
        {64, 64, 1, "player64x64", "Anim3"},
    };
    PreviewEditor editor;
    editor.Build();
    editor.EnterBodyMode();
    EXPECT_EQ(editor.CheckOneOfEach(), "player64x64") << "the built-in skin 0 has wide arms";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " alpha " +
                     std::to_string(c.alphaAt50x44));
        auto picture = Picture(c.width, c.height, Unique);
        // Only a picture 64 high has a row 44, so the shorter ones are left as they are. The pixel
        // is written before loading because the variant is chosen from it during the load.
        if (c.height == 64) picture->SetPixel32(50, 44, Color32(10, 20, 30, c.alphaAt50x44));
        editor.preview().LoadSkinDirect(picture);
        // The boolean is set by the load, but the clip follows in the frames after it, so the
        // animator needs some steps before currentClip is read.
        editor.Step(15);
        EXPECT_EQ(editor.CheckOneOfEach(), c.variant);
        EXPECT_TRUE(editor.animator().GetBool(c.rig));
        EXPECT_EQ(editor.animator().currentClip(), std::string(c.rig) + ".walk");
        // Works out the expected variant again, as an object this time, so that its pieces can be
        // inspected. Alpha 1 counts as true here and leads to player64x64, in line with the table.
        Engine::SceneObject* variant = c.height != 64   ? editor.preview().player64x32
                                       : c.alphaAt50x44 ? editor.preview().player64x64
                                                        : editor.preview().playerSlim;
        // The first six children are the pieces that wear the skin. The pointers are compared, so
        // each piece has to show the very picture that was loaded and not a copy.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(PreviewEditor::PieceTexture(&variant->transform().GetChild(i)->gameObject()), picture) << i;
        // The filter is read from the test's own picture, since that same object is on the model.
        // Point filtering keeps the skin's pixels sharp when they are enlarged.
        EXPECT_EQ(picture->filterMode, Engine::FilterMode::Point);
    }
}

TEST(Preview, TheBuiltInSkinsAndTheAnimationClipOperation) {
    PreviewEditor editor;
    editor.Build();
    editor.EnterBodyMode();
    // Skin 0 is already on when the test starts, so it comes last; that way each call is a real
    // change of variant.
    const std::pair<int, const char*> skins[] = {{1, "playerSlim"}, {2, "player64x32"}, {0, "player64x64"}};
    for (auto [index, variant] : skins) {
        editor.Call("CharacterMain.SetSkinOnclick", index);
        EXPECT_EQ(editor.CheckOneOfEach(), variant) << index;
        EXPECT_TRUE(editor.preview().isSkinLoaded);
    }
    // The pointer is kept so that the check after the unknown index shows that the skin was not
    // even reloaded.
    auto shown = editor.preview().skin;
    editor.Call("CharacterMain.SetSkinOnclick", 99);  // no such skin: nothing changes
    EXPECT_EQ(editor.preview().skin, shown);
    editor.Call("CharacterMain.SetAnimationClip", std::string("Anim2"));
    EXPECT_TRUE(editor.animator().GetBool("Anim2"));
    // Skin 0 had brought Anim3 with it. Naming another rig must clear that one as well as set the
    // new one, or two rigs would be on together.
    EXPECT_FALSE(editor.animator().GetBool("Anim3"));
    editor.Step();
    EXPECT_EQ(editor.animator().currentClip(), "Anim2.walk");
    // V: walk, idle, fly, walk.
    for (const char* motion : {"idle", "fly", "walk"}) {
        // A clip's name is the rig, a dot and the motion. Changing the motion keeps the rig, so
        // the names go from Anim2.walk to Anim2.idle, Anim2.fly and back.
        editor.Call("PreviewStage.NextAnimation");
        editor.Step();
        EXPECT_EQ(editor.animator().currentClip(), std::string("Anim2.") + motion);
    }
}

TEST(Preview, ShowingItWhileEditingAnElytraWearsTheFreshElytra) {
    PreviewEditor editor;
    editor.Build();
    // Setup 3 is the elytra layout, whose design is 24 pixels wide; the cape's is 22.
    editor.Call("Cape.NewSetup", 3);
    editor.Step(2);
    editor.Call("ColorController.SetColor", std::string("FF2200"));
    editor.Call("MasterCanvas.ClickButtonPencil");
    editor.Stroke("elytra.back", {{0, 0}, {4, 6}});
    editor.EnterBodyMode();  // the autosave runs first
    editor.Step(3);
    EXPECT_FALSE(editor.capeWear().piecesShown());
    ASSERT_TRUE(editor.elytra().piecesShown());
    auto texture = PreviewEditor::PieceTexture(editor.elytra().elytra.front());
    ASSERT_TRUE(texture);
    // Both wings are drawn from one shared sheet, so checking the pixels of a single texture
    // covers the pair.
    ASSERT_EQ(texture, PreviewEditor::PieceTexture(editor.elytra().elytra.back()));
    EXPECT_EQ(texture->width(), 64);
    EXPECT_EQ(texture->height(), 32);
    const Engine::Texture& design = *editor.cape().skin;
    ASSERT_EQ(design.width(), 24);
    // FF2200 is (255, 34, 0) in decimal. Counting it in the design first shows that the autosave
    // took the stroke; otherwise the comparison below could pass on an unpainted elytra.
    int painted = 0;
    for (int x = 0; x < design.width(); ++x)
        for (int y = 0; y < design.height(); ++y) painted += design.GetPixel32(x, y) == Color32(255, 34, 0, 255);
    EXPECT_GT(painted, 0) << "the stroke is in the autosaved design";
    for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 32; ++y) {
            // The design fills 24 columns, 22..45, and 22 rows, 10..31, of the 64 by 32 sheet.
            // Sheet pixel (22, 10) is design pixel (0, 0) and (45, 31) is (23, 21). Everything
            // outside has to be fully transparent.
            bool inside = x >= 22 && x <= 45 && y >= 10 && y <= 31;
            Color32 expected = inside ? design.GetPixel32(x - 22, y - 10) : Color32(0, 0, 0, 0);
            ASSERT_EQ(texture->GetPixel32(x, y), expected) << x << ", " << y;
        }
    }
}

TEST(Preview, PaintOnTheCapeShowsOnThePreviewAtOnce) {
    PreviewEditor editor;
    editor.Build();
    editor.Call("ColorController.SetColor", std::string("11CC44"));
    editor.Call("MasterCanvas.ClickButtonPencil");
    // The stroke runs down one column from row 3 to row 6, which makes four tiles, the number
    // counted at the end.
    editor.Stroke("cape.back", {{2, 3}, {2, 6}});
    editor.EnterBodyMode();  // no wait for the autosave timer: the body button saves first
    editor.Step(2);
    EXPECT_FALSE(editor.elytra().piecesShown());
    ASSERT_TRUE(editor.capeWear().piecesShown());
    auto texture = PreviewEditor::PieceTexture(editor.capeWear().cape.front());
    ASSERT_TRUE(texture);
    const Engine::Texture& design = *editor.cape().skin;
    ASSERT_EQ(design.width(), 22);
    int painted = 0;
    for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 32; ++y) {
            // The 22 by 17 cape sits in the columns 0..21 and rows 15..31 of the sheet, so sheet
            // pixel (0, 15) is design pixel (0, 0) and (21, 31) is (21, 16).
            bool inside = x < 22 && y >= 15;
            Color32 expected = inside ? design.GetPixel32(x, y - 15) : Color32(0, 0, 0, 0);
            ASSERT_EQ(texture->GetPixel32(x, y), expected) << x << ", " << y;
            // Counted on the sheet the preview wears and not in the design, so the four tiles
            // prove that the paint got all the way to the model.
            painted += texture->GetPixel32(x, y) == Color32(0x11, 0xCC, 0x44, 255);
        }
    }
    EXPECT_EQ(painted, 4) << "the stroke's four tiles";
}

TEST(Preview, AGalleryPictureOfAnySizeIsShownOnTheOlderModel) {
    PreviewEditor editor;
    editor.Build();
    editor.EnterBodyMode();
    // The picture has the size of a cape, not of a skin. Its height is not 64, so it goes on
    // player64x32 and no error is raised for its odd size.
    auto picture = Picture(22, 17, Unique);
    WritePicture(editor.gallery.Path() / "Album" / "cape.png", *picture);
    editor.Call("CharacterMain.LoadSkinGallery");
    auto& picker = editor.runtime.GetService<Engine::FilePicker>();
    // The load stops at the file picker until it gets an answer. The test gives that answer
    // itself, in place of the user.
    ASSERT_TRUE(picker.pending());
    EXPECT_EQ(picker.title(), "Select a PNG image");
    picker.Answer(editor.gallery.Path() / "Album" / "cape.png");
    editor.Step(2);
    EXPECT_EQ(editor.CheckOneOfEach(), "player64x32");
    // The skin was read back from the file, so it is a different object from the test's picture
    // and only the pixels can be compared.
    EXPECT_TRUE(SamePixels(*editor.preview().skin, *picture));
    EXPECT_EQ(editor.preview().skin2, editor.preview().skin);
    EXPECT_FALSE(editor.ErrorShown()) << editor.ErrorInfo();
}

TEST(Preview, ARandomNameIsAskedForWithoutItsTrailingWhiteSpace) {
    LoopbackHttpServer server;
    PreviewEditor editor;
    editor.Build();
    editor.EnterBodyMode();
    // Points the downloads at the local server, so the test needs no network and can count each
    // request.
    editor.preview().skinServiceUrl = server.Url("/skin/");
    auto& names = *editor.parts().controller->randomSkin;
    // Names as they come from a list with foreign line ends. The server knows only the path
    // without the white space, so a name that kept its "\r" would not find the picture.
    names.skinNames = {"Zed\r", "Ann \t\r\n"};
    names.index = 0;
    auto skin = Picture(64, 64, Unique);
    server.Route("/skin/Zed.png", 200, PngBytes(*skin), "image/png");
    // The download runs in real time, so stepping alone might finish too early. The loop steps and
    // sleeps 2 ms, at most 3000 times, which is about six seconds; after that the ASSERT fails
    // instead of the test hanging. The last step gives the dialogs a frame to catch up.
    auto finish = [&] {
        for (int n = 0; n < 3000 && editor.preview().downloadsInFlight > 0; ++n) {
            editor.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(editor.preview().downloadsInFlight, 0);
        editor.Step();
    };
    editor.Call("CharacterMain.LoadRandomSkinOnine");
    // The waiting sign is up as soon as the call returns, before any frame has run.
    EXPECT_TRUE(editor.WaitingShown());
    finish();
    EXPECT_EQ(server.Hits("/skin/Zed.png"), 1);
    EXPECT_EQ(editor.preview().lastDownloadUrl, server.Url("/skin/Zed.png"));
    EXPECT_FALSE(editor.WaitingShown());
    EXPECT_FALSE(editor.ErrorShown()) << editor.ErrorInfo();
    EXPECT_TRUE(SamePixels(*editor.preview().skin, *skin));
    EXPECT_EQ(editor.CheckOneOfEach(), "player64x64");

    // The next one is not there: the error dialog, the skin unchanged.
    editor.Call("CharacterMain.LoadRandomSkinOnine");
    finish();
    // Each call moves on to the next name in the list. The server has no route for this one, and
    // the single hit shows that a failed request is not repeated.
    EXPECT_EQ(server.Hits("/skin/Ann.png"), 1);
    EXPECT_TRUE(editor.ErrorShown());
    EXPECT_EQ(editor.ErrorInfo(), "Please try again.");
    EXPECT_FALSE(editor.WaitingShown());
    EXPECT_TRUE(SamePixels(*editor.preview().skin, *skin));
}

// Five answers that are not a usable skin, each failing in its own way. All of them must end the
// same: the download finished, the error dialog up, the waiting sign gone and the old skin still
// on.
TEST(Preview, HostileAnswersLeaveTheSkinAndEndInTheDownloadError) {
    LoopbackHttpServer server;
    PreviewEditor editor;
    editor.Build();
    editor.EnterBodyMode();
    editor.preview().skinServiceUrl = server.Url("/skin/");
    const auto before = editor.preview().skin;
    ASSERT_TRUE(before);
    // The status is 200, so success cannot be judged by the status alone; the body has to decode
    // as a picture.
    server.Route("/skin/Page.png", 200, "<html>not a skin</html>", "text/html");
    // Redirects to itself, so the download ends only if the number of redirects followed is
    // limited.
    server.Redirect("/skin/Loop.png", "/skin/Loop.png");
    // 3 << 20 is 3145728 bytes, far more than a skin needs, and the bytes are no picture either.
    server.Route("/skin/Huge.png", 200, std::string(size_t(3) << 20, 'x'), "image/png");
    // A valid PNG with a small file but 4000 pixels across, so it has to be refused for its
    // dimensions and not for its length.
    server.Route("/skin/Wide.png", 200, PngBytes(*Picture(4000, 2, [](int, int) { return Color32(9, 9, 9, 255); })),
                 "image/png");
    // The first 300 bytes of a real skin: the start of the file is in order, but the data ends
    // early.
    server.Route("/skin/Cut.png", 200, PngBytes(*Picture(64, 64, Unique)).substr(0, 300), "image/png");
    for (const char* name : {"Page", "Loop", "Huge", "Wide", "Cut"}) {
        SCOPED_TRACE(name);
        editor.Call("CharacterMain.LoadSkinOnine", std::string(name));
        for (int n = 0; n < 3000 && editor.preview().downloadsInFlight > 0; ++n) {
            editor.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(editor.preview().downloadsInFlight, 0);
        editor.Step();
        EXPECT_TRUE(editor.ErrorShown());
        EXPECT_FALSE(editor.WaitingShown());
        // The pointers are compared, so the skin must not have been replaced at all, not even by
        // an equal copy.
        EXPECT_EQ(editor.preview().skin, before);
        // The dialog is closed before the next name; left open, it would make the next ErrorShown
        // pass whatever that download did.
        editor.parts().errorCanvas->Hide();
        editor.Step();
    }
}

TEST(Preview, PaintingTheSkinTakesThePreviewsSkinAndGivesThePaintBack) {
    PreviewEditor editor;
    editor.Build();
    editor.EnterBodyMode();
    auto& gate = *editor.parts().controller;
    // The gate tells the tools whether a stroke may land. It is shut while the animated preview
    // shows and open again once the skin is being painted.
    EXPECT_FALSE(gate.AllowAction()) << "the preview is not painted";
    EXPECT_FALSE(editor.character().gameObject().activeSelf());
    // The preview's built-in start skin does not replace the skin painted before.
    auto painted = std::make_shared<Engine::Texture>(*editor.character().skin);
    editor.Call("PreviewStage.TogglePaintSkin");
    EXPECT_TRUE(SamePixels(*editor.character().skin, *painted));
    editor.Call("PreviewStage.TogglePaintSkin");
    // The first toggle went to painting and the second came back, so the skin now travels the
    // other way, from the character to the preview.
    EXPECT_TRUE(SamePixels(*editor.preview().skin, *painted)) << "the painted skin shows on the preview";
    auto skin = Picture(64, 64, Unique);
    // Unlike the built-in start skin, this one was put on the preview on purpose, so the next
    // toggle has to carry it to the character.
    editor.preview().LoadSkinDirect(skin);

    editor.Call("PreviewStage.TogglePaintSkin");
    editor.Step(2);
    EXPECT_TRUE(editor.stage().paintingSkin);
    EXPECT_FALSE(editor.preview().gameObject().ActiveInHierarchy());
    EXPECT_TRUE(editor.character().gameObject().activeSelf());
    EXPECT_TRUE(SamePixels(*editor.character().skin, *skin));
    EXPECT_TRUE(gate.AllowAction());

    editor.Call("ColorController.SetColor", std::string("FF0000"));
    editor.Call("MasterCanvas.ClickButtonPencil");
    editor.Stroke("body.back", {{3, 5}});
    const auto& face = editor.Part("body.back");
    editor.Call("PreviewStage.TogglePaintSkin");
    editor.Step(2);
    EXPECT_FALSE(editor.stage().paintingSkin);
    // Tile (3, 5) of a face is the skin pixel at the face's own corner plus (3, 5), so the stroke
    // has to turn up there in the preview's skin.
    EXPECT_EQ(editor.preview().skin->GetPixel32(face.skinX + 3, face.skinY + 5), Color32(255, 0, 0, 255));
    EXPECT_EQ(editor.CheckOneOfEach(), "player64x64");

    // Unchanged since: going back to painting keeps the strokes (and their undo).
    editor.Call("PreviewStage.TogglePaintSkin");
    // The preview still has the skin it was handed, so nothing is loaded over the character and
    // the red tile is still there.
    EXPECT_EQ(editor.TileColor("body.back", 3, 5), Engine::Color(1, 0, 0, 1));
    // A catalogue skin chosen while painting goes on both at once.
    auto other = Picture(64, 64, [](int x, int y) { return Color32(uint8_t(255 - x), uint8_t(y), 7, 255); });
    editor.preview().LoadSkin(other);
    // No toggle comes between the load and this check: while the skin is being painted, LoadSkin
    // has to reach the character directly.
    EXPECT_TRUE(SamePixels(*editor.character().skin, *other));
    EXPECT_EQ(editor.preview().skinName, "");
    // Back to cape mode: the editable character wears the cape again, the preview hides.
    editor.Call("MasterCanvas.ClickButtonBody");
    editor.Step();
    EXPECT_TRUE(editor.character().gameObject().activeSelf());
    EXPECT_FALSE(editor.preview().gameObject().ActiveInHierarchy());
}

TEST(Preview, TheExportDialogSavesThePreviewsSkinWithoutWaitingForAnAd) {
    RefusingPort probe;
    PreviewEditor editor;
    Scenes::AdOptions ads;
    ads.settings.probeUrl = probe.Url("/");
    // With a fill rate of 0.0 the sandbox has no ad to give, so an export that waited for one to
    // be shown would never write its file.
    editor.runtime.GetService<Engine::Sandbox::AdSandbox>().behaviour().fillRate = 0.0;
    // The ad layer is built before the editor, so it is in place when the save canvas is used.
    Scenes::BuildAdLayer(editor.runtime, ads);
    editor.Build();
    editor.EnterBodyMode();
    auto& dialog = *editor.parts().saveCharacter;
    // Used twice, once for the preview and once while painting, because the dialog chooses its
    // title and form each time it opens. The ASSERT leaves only the lambda, not the test.
    auto open = [&] {
        editor.Call("MasterCanvas.ClickButtonSave");
        editor.Step();
        ASSERT_TRUE(dialog.gameObject().activeSelf());
    };
    open();
    EXPECT_EQ(dialog.tileText->text, "Export Character");
    EXPECT_TRUE(dialog.CharacterSkin->activeSelf());
    for (auto* form : {dialog.Cape2217, dialog.Cape6432, dialog.Cape512256, dialog.Elytra6432, dialog.SkinGallery})
        EXPECT_FALSE(form->activeSelf());
    editor.Call("SaveCharacterCanvas.ClickGalleryButton", 4);
    EXPECT_FALSE(dialog.gameObject().activeSelf());
    // The dialog closes at once, but the file may be written in later frames, so half a second is
    // run before the folder is read.
    editor.RunFor(0.5f);
    auto saved = ReadPicture(editor.gallery.Path() / "Dorvane" / "CharacterSkin.png");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(SamePixels(*saved, *editor.preview().skin));

    // Painting the skin: the skin's own exports.
    editor.Call("PreviewStage.TogglePaintSkin");
    open();
    EXPECT_EQ(dialog.tileText->text, "Export Skin");
    // The character form belongs to the preview alone; painting the skin brings up a different one
    // under a different title.
    EXPECT_FALSE(dialog.CharacterSkin->activeSelf());
}

TEST(Preview, TheCollectionViewHidesItAndComingBackShowsItAlone) {
    PreviewEditor editor;
    editor.Build();
    editor.EnterBodyMode();
    editor.Call("MasterCanvas.OnClickCollectionView");
    editor.Step();
    EXPECT_FALSE(editor.preview().gameObject().ActiveInHierarchy());
    EXPECT_FALSE(editor.character().gameObject().activeSelf());
    editor.Call("MasterCanvas.OnClickBackFromCollectionView");
    editor.Step();
    EXPECT_TRUE(editor.preview().gameObject().ActiveInHierarchy());
    // Coming back must restore what was showing before. In body mode that is the preview only; the
    // editable character would otherwise stand in the same scene beside it.
    EXPECT_FALSE(editor.character().gameObject().activeSelf());
    EXPECT_FALSE(editor.cape().gameObject().activeSelf()) << "body mode shows no editable cape";
}

TEST(Preview, TheElytraHidesWhenTheLayoutChangedWhileItLoaded) {
    PreviewEditor editor;
    editor.Build();
    editor.Call("Cape.NewSetup", 3);
    editor.Step(2);
    editor.Call("MasterCanvas.ClickButtonBody");  // the load completes in a later frame
    // The pieces are shown as soon as the load begins, although the picture arrives in a later
    // frame. No step is run before the layout changes, so the load is still under way when the
    // cape replaces the elytra.
    EXPECT_TRUE(editor.elytra().piecesShown());
    editor.Call("Cape.NewSetup", 0);
    editor.Step(3);
    // The finished load must not bring the elytra back: what is worn follows the layout at that
    // moment, not the one that was set when the load began.
    EXPECT_FALSE(editor.elytra().piecesShown());
    EXPECT_TRUE(editor.capeWear().piecesShown()) << "the new cape goes on the preview at once";
    ASSERT_TRUE(editor.elytra().elytratexture) << "the picture was built all the same";
    EXPECT_EQ(editor.elytra().elytratexture->width(), 64);
}

TEST(Preview, ANewLayoutChosenWhileItShowsIsWornAtOnce) {
    PreviewEditor editor;
    editor.Build();
    editor.EnterBodyMode();
    editor.Step(3);
    ASSERT_TRUE(editor.capeWear().piecesShown());
    // The layout changes without leaving body mode, so no button press triggers the autosave here;
    // the new layout has to cause the save and the change of wear by itself.
    editor.Call("Cape.NewSetup", 3);
    editor.Step(3);
    EXPECT_FALSE(editor.capeWear().piecesShown()) << "the cape left with its layout";
    ASSERT_TRUE(editor.elytra().piecesShown());
    auto texture = PreviewEditor::PieceTexture(editor.elytra().elytra.front());
    ASSERT_TRUE(texture);
    const Engine::Texture& design = *editor.cape().skin;
    ASSERT_EQ(design.width(), 24) << "the new elytra was autosaved";
    // One pixel is enough to show that the sheet was built from the new design: the elytra's
    // corner is at (22, 10), so design pixel (5, 5) lands on (27, 15).
    EXPECT_EQ(texture->GetPixel32(22 + 5, 10 + 5), design.GetPixel32(5, 5));
}

}  // namespace

// The header names what is edited: the cape's layout, the character, the skin being painted; a
// layout announced while the body shows is what the header says once the cape is back.
TEST(Preview, TheHeaderNamesTheCharacterAndTheSkinInBodyMode) {
    PreviewEditor editor;
    editor.Build();
    // Reads the text anew on each call, so every check sees the header as it is at that moment.
    auto header = [&] { return editor.parts().masterCanvas->HeaderText->text; };
    EXPECT_EQ(header(), "cape 22x17");
    editor.EnterBodyMode();
    EXPECT_EQ(header(), "character");
    editor.Call("PreviewStage.TogglePaintSkin");
    editor.Step();
    EXPECT_EQ(header(), "skin 64x64");
    editor.Call("Cape.NewSetup", 3);
    editor.Step(2);
    // The layout has changed underneath, but the skin is still what is being painted, so the
    // header must not move yet.
    EXPECT_EQ(header(), "skin 64x64");
    editor.Call("MasterCanvas.ClickButtonBody");
    editor.Step();
    // The header now gives the layout chosen in the meantime. It names the 64 by 32 sheet, not the
    // 24 pixel wide design that is cut from it.
    EXPECT_EQ(header(), "Elytra 64x32");
}
