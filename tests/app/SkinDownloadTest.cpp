// The character's downloads from a skin service on 127.0.0.1: by player name and at random,
// found and not found, and with nothing listening. Every road closes the waiting dialog.

#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "core/RandomSkinController.h"
#include "core/RootController.h"
#include "support/LoopbackHttpServer.h"

using namespace SkinTest;

namespace {

class SkinDownload : public ::testing::Test {
protected:
    // Build comes first because character() looks the storage up among the built parts.
    // RefreshOnReload then makes the faces re-read their tiles after each reload, which the
    // TileColor checks depend on.
    void SetUp() override {
        editor.Build();
        editor.RefreshOnReload();
        editor.character().skinServiceUrl = server.Url("/skin/");
        // A second texture object rather than another pointer to the live one: if a download
        // painted into the live texture, a shared pointer would compare that texture with itself.
        before = std::make_shared<Engine::Texture>(*editor.character().skin);
    }
    // The name goes into the route as given, so a test passes it already encoded: "Steve%20Two"
    // for the typed "Steve Two".
    void Serve(const std::string& name, const Engine::Texture& picture) {
        server.Route("/skin/" + name + ".png", 200, PngBytes(picture), "image/png");
    }
    Main::Controller::RandomSkinController& names() { return *editor.parts().controller->randomSkin; }

    // Declared before the editor and so destroyed after it: the server outlives any request the
    // editor still has open.
    LoopbackHttpServer server;
    SkinEditor editor;
    Texture before;
};

TEST_F(SkinDownload, APlayersSkinByNameGoesOnTheCharacter) {
    Texture skin = Picture(64, 32, Unique);
    Serve("Steve%20Two", *skin);
    editor.Call("Character.LoadSkinOnine", std::string("Steve Two"));
    // The dialog has to be up at once, before a single frame has run.
    EXPECT_TRUE(editor.WaitingShown());
    editor.FinishDownloads();

    EXPECT_EQ(server.Hits("/skin/Steve%20Two.png"), 1);
    EXPECT_FALSE(editor.WaitingShown());
    EXPECT_FALSE(editor.ErrorShown()) << editor.ErrorInfo();
    // The older picture's rows move up by 32, so row 18 becomes 50. Tile (1, 2) of head.front,
    // whose corner is at (8, 48), is that same pixel (9, 50).
    EXPECT_EQ(editor.character().skin->GetPixel32(9, 50), skin->GetPixel32(9, 18)) << "converted from 64x32";
    EXPECT_EQ(editor.TileColor("head.front", 1, 2), skin->GetPixel(9, 18));
}

// No route is set for this name, so the service answers that it isn't found.
TEST_F(SkinDownload, AnUnknownNameEndsInTheErrorDialog) {
    editor.Call("Character.LoadSkinOnine", std::string("Nobody"));
    editor.FinishDownloads();
    EXPECT_FALSE(editor.WaitingShown());
    EXPECT_TRUE(editor.ErrorShown());
    EXPECT_EQ(editor.ErrorInfo(), "1. Check Internet connection.\n2. Check if the name is correct.");
    EXPECT_TRUE(SamePixels(*editor.character().skin, *before));
}

TEST_F(SkinDownload, ARandomPlayersSkinIsAskedForByTheNextName) {
    // Sets the list and the index directly, past the shuffle, so the order is known: Zed is asked
    // for first, then Ann.
    names().skinNames = {"Zed", "Ann"};
    names().index = 0;
    Texture skin = Picture(64, 64, Unique);
    Serve("Zed", *skin);
    editor.Call("Character.LoadRandomSkinOnine");
    editor.FinishDownloads();
    EXPECT_FALSE(editor.WaitingShown());
    EXPECT_FALSE(editor.ErrorShown()) << editor.ErrorInfo();
    EXPECT_TRUE(SamePixels(*editor.character().skin, *skin));

    // The next one is not there.
    editor.Call("Character.LoadRandomSkinOnine");
    editor.FinishDownloads();
    EXPECT_EQ(server.Hits("/skin/Ann.png"), 1);
    EXPECT_TRUE(editor.ErrorShown());
    // The random road has its own text; the named one also tells the user to check the name.
    EXPECT_EQ(editor.ErrorInfo(), "Please try again.");
    EXPECT_FALSE(editor.WaitingShown());
    // The skin to keep is now Zed's, not the one from SetUp.
    EXPECT_TRUE(SamePixels(*editor.character().skin, *skin));
}

// An empty name can really turn up: a list that ends in a line break is split with an empty last
// entry.
TEST_F(SkinDownload, AnEmptyNameAsksForDotPng) {
    names().skinNames = {""};
    editor.Call("Character.LoadRandomSkinOnine");
    editor.FinishDownloads();
    EXPECT_EQ(server.Hits("/skin/.png"), 1);
    EXPECT_TRUE(editor.ErrorShown());
}

TEST_F(SkinDownload, AnAnswerThatIsNoPictureOrOfAnotherSizeChangesNothing) {
    // The status is 200, so it is the decoding that fails here. It ends in the same text as an
    // unknown name.
    server.Route("/skin/Junk.png", 200, "<html>no</html>", "text/html");
    editor.Call("Character.LoadSkinOnine", std::string("Junk"));
    editor.FinishDownloads();
    EXPECT_EQ(editor.ErrorInfo(), "1. Check Internet connection.\n2. Check if the name is correct.");
    // Closes the first dialog so that the second half starts without one.
    editor.parts().errorCanvas->Hide();

    // This one decodes well and is refused only for its size, hence the other text.
    Serve("Wide", *Picture(128, 64, Unique));
    editor.Call("Character.LoadSkinOnine", std::string("Wide"));
    editor.FinishDownloads();
    EXPECT_EQ(editor.ErrorInfo(), "We only support 64x32 or 64x64 skin.");
    EXPECT_FALSE(editor.WaitingShown());
    EXPECT_TRUE(SamePixels(*editor.character().skin, *before));
}

TEST_F(SkinDownload, ACancelledDownloadChangesNothingWhenItArrives) {
    server.Route("/skin/Slow.png", 200, PngBytes(*Picture(64, 64, Unique)), "image/png", 300);
    editor.Call("Character.LoadSkinOnine", std::string("Slow"));
    // Cancelling closes the dialog in the call itself; no frame runs before the check.
    editor.Call("Character.CancelDownloads");
    EXPECT_FALSE(editor.WaitingShown());
    // Waits for the in-flight count to reach zero, so the checks below come after the late answer
    // has had its chance to do harm.
    editor.FinishDownloads();
    EXPECT_FALSE(editor.ErrorShown());
    EXPECT_TRUE(SamePixels(*editor.character().skin, *before));

    // A new download while a cancelled one is still under way: its end closes the dialog and
    // the late one after it changes nothing.
    Texture fast = Picture(64, 64, [](int, int) { return Color32(1, 2, 3, 255); });
    Serve("Fast", *fast);
    editor.Call("Character.LoadSkinOnine", std::string("Slow"));
    editor.Call("Character.CancelDownloads");
    editor.Call("Character.LoadSkinOnine", std::string("Fast"));
    EXPECT_TRUE(editor.WaitingShown());
    // Runs frames until the server has seen the request for Fast, at most 3000 of them, so that a
    // request that never comes can't hang the test.
    for (int n = 0; n < 3000 && server.Hits("/skin/Fast.png") == 0; ++n) editor.Step();
    editor.FinishDownloads();
    EXPECT_FALSE(editor.WaitingShown());
    // One request from each half of the test: cancelling drops the answer, not the request.
    EXPECT_EQ(server.Hits("/skin/Slow.png"), 2);
    // (The autosave has written the tiles back meanwhile: a pixel of a face is compared.)
    EXPECT_EQ(editor.character().skin->GetPixel32(9, 50), Color32(1, 2, 3, 255));
}

// The user gives up waiting with the dialog's Cancel or with Escape: what arrives later is dropped.
TEST_F(SkinDownload, GivingUpTheWaitDropsTheDownload) {
    server.Route("/skin/Slow.png", 200, PngBytes(*Picture(64, 64, Unique)), "image/png", 300);
    // Both rounds share one editor. The second relies on the first having left no dialog open and
    // the skin untouched.
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        editor.Call("Character.LoadSkinOnine", std::string("Slow"));
        editor.Step();
        // Without the dialog on screen neither Cancel nor Escape would prove anything, so the test
        // stops here.
        ASSERT_TRUE(editor.WaitingShown());
        if (escape) {
            // The key stays down for one whole frame, so that the frame's input handling sees it,
            // and is up again before the next.
            editor.input.KeyDown(Engine::KeyCode::Escape);
            editor.Step();
            editor.input.KeyUp(Engine::KeyCode::Escape);
        } else {
            editor.Call("WaitingCanvas.Cancel");
        }
        editor.Step();
        EXPECT_FALSE(editor.WaitingShown());
        editor.FinishDownloads();
        EXPECT_FALSE(editor.ErrorShown());
        EXPECT_TRUE(SamePixels(*editor.character().skin, *before));
    }
}

// Uses no fixture, because SetUp would point the character at a server that does listen. The
// refusing port is held until the end of the test.
TEST(SkinDownloadOffline, NothingListeningEndsInTheErrorDialog) {
    RefusingPort refused;
    SkinEditor editor;
    editor.Build();
    editor.character().skinServiceUrl = refused.Url("/skin/");
    editor.Call("Character.LoadSkinOnine", std::string("Alex"));
    EXPECT_TRUE(editor.WaitingShown());
    editor.FinishDownloads();
    EXPECT_FALSE(editor.WaitingShown());
    EXPECT_TRUE(editor.ErrorShown());
    EXPECT_EQ(editor.parts().errorCanvas->title->text, "Can't download skin");
}

}  // namespace
