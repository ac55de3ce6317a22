// The ready-made designs: the collection's pages of six models, its big view with the edits and
// the gallery save behind the forced ad gate, taps on the models, and the cape catalogue's pages
// and slots.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "core/CameraController.h"
#include "engine/core/Log.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/platform/FileIo.h"
#include "engine/sandbox/AdSandbox.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "promo/ads/KorvelAd.h"
#include "scenes/AdObjects.h"
#include "screens/CapeCatalogue.h"
#include "screens/CapeEltraView.h"
#include "screens/LoadTextureOnModel.h"
#include "screens/MasterCanvas.h"
#include "screens/ToastManager.h"
#include "support/LoopbackHttpServer.h"

namespace {

namespace fs = std::filesystem;
using Main::View::CapeEltraView;
using Main::View::CapeResolution;

// Drives the ready-made designs through named calls, taps and keys, then checks page texts,
// textures, saved files and log lines. The fixture builds the ad layer before the editor and lets
// no ad fill, so a save from the collection succeeds only once a test turns test mode on. The
// collection shows six designs a page and keeps its page and selection between visits, while the
// cape catalogue shows eight capes a page and starts at page 1 each time. Colours are compared as
// 8-bit values, so small float differences do not count.
bool Same(Engine::Color a, Engine::Color b) { return a.ToColor32() == b.ToColor32(); }

// Shared set-up and helpers for the tests of both screens. The helpers read live state from the
// editor, so they work only after SetUp has built it.
class CollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scenes::AdOptions ads;
        // The probe goes to a port held by this fixture, so the tests do not depend on an outside
        // network.
        ads.settings.probeUrl = probe.Url("/");
        // With a fill rate of zero no ad is ever delivered, which is how the refused save is
        // produced.
        editor.runtime.GetService<Engine::Sandbox::AdSandbox>().behaviour().fillRate = 0.0;
        Scenes::BuildAdLayer(editor.runtime, ads);
        editor.Build();
    }

    CapeEltraView& view() { return *editor.runtime.FindObjectOfType<CapeEltraView>(true); }
    Main::View::CapeCatalogue& catalogue() { return *editor.runtime.FindObjectOfType<Main::View::CapeCatalogue>(true); }
    // Test mode lets the collection's save through its ad gate even though no ad fills.
    void SetTestMode(bool on) { KorvelSdk::KorvelAd::Instance(editor.runtime)->testMode = on; }

    void Open() {
        editor.Call("MasterCanvas.OnClickCollectionView");
        editor.Step();
    }
    // The design numbers the six slots show; -1 for a hidden one.
    std::vector<int> Slots() {
        std::vector<int> numbers;
        for (int i = 0; i < CapeEltraView::kItemsPerPage; ++i) {
            auto* model = view().CapeItem[size_t(i)].Elytra;
            bool shown = model->cape.front()->activeSelf();
            // A slot gives its number only if its cape is active and wears that very design. A
            // visible slot with the wrong texture also gives -1, so comparing the numbers checks
            // both.
            numbers.push_back(shown && model->assignTexture ==
                                           view().designs.Design(editor.runtime, view().DesignNumber(i))
                                  ? view().DesignNumber(i)
                                  : -1);
        }
        return numbers;
    }
    std::string Page() { return view().aageTxt->text; }
    // How often the timed ad gate was asked for since the capture began.
    static size_t TimedGates(const Engine::Log::Capture& log) {
        size_t count = 0;
        // The comparison adds 1 for a matching line and 0 for any other.
        for (const auto& line : log.Lines()) count += line.text.starts_with("isIntrestitiallShowing =>");
        return count;
    }
    std::shared_ptr<Engine::Texture> Design(int number) { return view().designs.Design(editor.runtime, number); }
    // Taps slot `slot` on its model, as the collection's camera shows it.
    void TapModel(int slot) {
        auto* model = view().CapeItem[size_t(slot)].Elytra;
        // Projects the model's position through the camera that draws it, so the tap follows the
        // layout and needs no fixed coordinates.
        glm::vec3 at = model->eye->WorldToScreenPoint(model->transform().position());
        editor.Press({at.x, at.y});
        editor.Release();
    }
    std::string LastToast() {
        // The last child is taken as the newest toast. With no toasts the result is an empty
        // string, since back() must not be called on an empty list.
        auto children = ToastManager::Instance(editor.runtime)->tostParent->children();
        return children.empty() ? std::string()
                                : children.back()->gameObject().GetComponentInChildren<Engine::Text>()->text;
    }
    Engine::DecodedImage ReadPng(const fs::path& file) {
        // A failed read or decode is recorded as a test failure and gives an empty picture, so the
        // size should be checked before pixels are read.
        auto bytes = Engine::ReadFile(file, 1 << 20);
        EXPECT_TRUE(bytes.ok()) << file;
        auto image = Engine::DecodePng(bytes.ok() ? *bytes : std::vector<uint8_t>{});
        EXPECT_TRUE(image.ok()) << file;
        return image.ok() ? *image : Engine::DecodedImage{};
    }
    // Texture pixel (x, y) (bottom-left origin) of a decoded picture.
    static Engine::Color32 PixelOf(const Engine::DecodedImage& image, int x, int y) {
        // Rows are stored from the top, so y is flipped. In a 64 by 32 picture, pixel (0, 0) is in
        // row 31, at byte 31 * 64 * 4 = 7936. Nothing here checks the range, so x and y must lie
        // inside the picture.
        const uint8_t* p = image.rgba.data() + (size_t(image.height - 1 - y) * size_t(image.width) + size_t(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    // Declared before the editor, so the port is there when the ad layer gets its URL and is
    // released only after the editor is gone.
    RefusingPort probe;
    EditorFixture editor;
};

TEST_F(CollectionTest, PagesRunFromOneToTwelveAndClampWithTheGateStillAsked) {
    Open();
    // MaxPage is the index of the last page counted from zero, while the text on screen counts
    // from one: index 11 reads "Page 12".
    EXPECT_EQ(view().MaxPage, 11);
    EXPECT_EQ(Page(), "Page 1");
    EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    Engine::Log::Capture log;
    for (int page = 2; page <= 12; ++page) {
        editor.Call("CapeEltraView.NextPage");
        EXPECT_EQ(Page(), "Page " + std::to_string(page));
    }
    // The last page starts at design 11 * 6 = 66. The designs end at 69, so two slots stay hidden.
    EXPECT_EQ(Slots(), (std::vector<int>{66, 67, 68, 69, -1, -1}));
    EXPECT_EQ(TimedGates(log), 11u);

    editor.Call("CapeEltraView.NextPage");
    EXPECT_EQ(Page(), "Page 12");
    EXPECT_EQ(view().currentPageIndex, 11);
    // A click that cannot turn the page still asks the gate.
    EXPECT_EQ(TimedGates(log), 12u);

    for (int n = 0; n < 11; ++n) editor.Call("CapeEltraView.PreviousPage");
    EXPECT_EQ(Page(), "Page 1");
    editor.Call("CapeEltraView.PreviousPage");
    EXPECT_EQ(Page(), "Page 1");
    EXPECT_EQ(view().currentPageIndex, 0);
    EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Eleven turns and one clamped click in each direction make 2 * 12 = 24.
    EXPECT_EQ(TimedGates(log), 24u);
}

TEST_F(CollectionTest, LeavingAndComingBackShowsTheSamePage) {
    Open();
    for (int n = 0; n < 4; ++n) editor.Call("CapeEltraView.NextPage");
    editor.Call("MasterCanvas.OnClickBackFromCollectionView");
    editor.Step();
    EXPECT_FALSE(view().gameObject().ActiveInHierarchy());
    EXPECT_TRUE(editor.parts().masterCanvas->isEditorShowing);
    Open();
    EXPECT_EQ(Page(), "Page 5");
    // "Page 5" is index 4, so its first design is 4 * 6 = 24.
    EXPECT_EQ(Slots(), (std::vector<int>{24, 25, 26, 27, 28, 29}));
    // Opening the collection again must not change the page count.
    EXPECT_EQ(view().MaxPage, 11);
}

TEST_F(CollectionTest, ATapOnAModelOpensItBigAndAHiddenOneIgnoresIt) {
    Open();
    editor.Call("CapeEltraView.NextPage");
    Engine::Log::Capture log;
    TapModel(4);
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Info, "OnMouseDown"));
    EXPECT_TRUE(view().bigViewShown());
    // Slot 4 of the second page is design 6 + 4 = 10. The title counts from one, so it says 11.
    EXPECT_EQ(view().texture2DSelected, Design(10));
    EXPECT_EQ(view().CapeSelectedItem.Elytra->assignTexture, Design(10));
    EXPECT_EQ(view().selectedTitle->text, "Design 11: candy diagonal");
    EXPECT_FALSE(view().CapeItem[0].Elytra->gameObject().ActiveInHierarchy());  // the page view is hidden

    editor.Call("CapeEltraView.BackSelectedCapeBigView");
    editor.Step();
    EXPECT_FALSE(view().bigViewShown());
    EXPECT_EQ(view().texture2DSelected, Design(10));  // kept

    // The collection is already on its second page, so the eleventh click is clamped at the last
    // one.
    for (int n = 0; n < 11; ++n) editor.Call("CapeEltraView.NextPage");
    editor.Step();
    // The first tap left the same line in the log, which would hide the result of the next one.
    log.Clear();
    TapModel(5);  // design 71 does not exist: nothing there to tap
    EXPECT_FALSE(log.Contains("OnMouseDown"));
    EXPECT_FALSE(view().bigViewShown());
}

TEST_F(CollectionTest, TheEditorNeitherPaintsNorTurnsWhileTheCollectionShows) {
    auto& camera = *editor.parts().camera;
    editor.Call("MasterCanvas.ClickButtonBody");  // the character's own tiles are the paintable ones
    editor.Step();
    editor.Call("ColorController.SetColor", std::string("FF00FF"));
    // The colour and the screen point are read while the body is still in view. The press below
    // then lands where the body was, which would paint it if the editor still listened.
    Engine::Color body = editor.TileColor("body.back", 3, 5);
    glm::vec2 onBody = editor.ScreenPoint("body.back", 3, 5);
    float yaw = camera.x;
    Open();
    editor.Press(onBody);
    // Drags 200 pixels to the right in ten moves, enough to turn the view if the camera took the
    // input.
    for (int n = 1; n <= 10; ++n) editor.MoveTo(onBody + glm::vec2(20.0f * float(n), 0.0f));
    editor.Release();
    EXPECT_EQ(camera.x, yaw);
    // At most the first record of the tiles as they stand, which every first press makes.
    EXPECT_LE(editor.undo().leftStack.size(), 1u);
    EXPECT_TRUE(Same(editor.TileColor("body.back", 3, 5), body));
}

TEST_F(CollectionTest, TwoSavesGiveTheNextTwoNumbersInTheCapeAlbum) {
    // The store holds the last number used, so the two saves must become Skin6 and Skin7.
    ASSERT_TRUE(editor.store.SetInt("LastSavedIndex", 5).ok());
    SetTestMode(true);
    Open();
    TapModel(3);
    editor.Call("CapeEltraView.SaveGallery");
    // Gives the first save time to finish and store its number before the second one asks for the
    // next.
    editor.Step(3);
    editor.Call("CapeEltraView.SaveGallery");
    editor.Step(3);
    for (int n : {6, 7}) {
        fs::path file = editor.gallery.Path() / "Quillet2217" / ("Skin" + std::to_string(n) + ".png");
        ASSERT_TRUE(fs::exists(file)) << file;
        Engine::DecodedImage saved = ReadPng(file);
        ASSERT_EQ(saved.width, 64);
        ASSERT_EQ(saved.height, 32);
        // Counting first gives one failure for the whole picture instead of up to 64 * 32 = 2048.
        int differing = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x) differing += !(PixelOf(saved, x, y) == Design(3)->GetPixel32(x, y));
        }
        EXPECT_EQ(differing, 0) << "the whole design is saved unchanged";
    }
    EXPECT_EQ(editor.store.GetClampedInt("LastSavedIndex", 0), 7);
    EXPECT_TRUE(view().succesfullPooup->activeSelf());
}

TEST_F(CollectionTest, ARefusedAdSavesNothingAndNoSelectionIsLogged) {
    Open();
    TapModel(0);
    editor.Call("CapeEltraView.SaveGallery");
    // The refusal does not arrive within the call, so some time has to pass before the toast is
    // read.
    editor.RunFor(0.5f);
    EXPECT_EQ(LastToast(), "Ad is not Loaded");
    EXPECT_FALSE(fs::exists(editor.gallery.Path() / "Quillet2217"));
    EXPECT_FALSE(view().succesfullPooup->activeSelf());

    // With the gate now open, the missing selection is the only thing left to stop the save.
    SetTestMode(true);
    // Cleared by hand, because the tap above selected a design and the view keeps it.
    view().texture2DSelected = nullptr;
    Engine::Log::Capture log;
    editor.Call("CapeEltraView.SaveGallery");
    editor.Step(3);
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "No Texture for save"));
    EXPECT_FALSE(fs::exists(editor.gallery.Path() / "Quillet2217"));
    EXPECT_FALSE(view().succesfullPooup->activeSelf());
}

TEST_F(CollectionTest, EditAsCapeClearsTheHistoryAndAnExportKeepsTheDesignAroundThePaintedCape) {
    // Paints something first, so that there is a history for EditCape to clear.
    editor.Stroke("cape.front", {{1, 1}, {3, 3}});
    ASSERT_FALSE(editor.undo().leftStack.empty());
    Open();
    TapModel(2);
    editor.Call("CapeEltraView.EditCape");
    editor.Step();
    EXPECT_TRUE(editor.undo().leftStack.empty());
    EXPECT_TRUE(editor.undo().rightStack.empty());
    EXPECT_TRUE(editor.parts().masterCanvas->isEditorShowing);
    EXPECT_FALSE(view().gameObject().ActiveInHierarchy());
    EXPECT_EQ(editor.cape().CurrentResolution, CapeResolution::C6432);
    auto design = Design(2);
    Main::View::BodyPart& front = editor.Part("cape.front");
    for (auto [i, j] : {std::pair{0, 0}, {4, 7}, {9, 15}}) {
        // The cape's rows start 15 up from the bottom of the design, so row j of the part is row
        // 15 + skinY + j of the picture. The export below uses the same offset.
        EXPECT_TRUE(Same(front.GetPixelColor(i, j), design->GetPixel(front.skinX + i, 15 + front.skinY + j)))
            << i << "," << j;
    }

    editor.Call("ColorController.SetColor", std::string("00FF00"));
    // One texel in a new colour: the export must show it, while the wings beside the cape keep the
    // design's pixels.
    editor.Stroke("cape.front", {{4, 7}});
    editor.Call("Cape.SaveGallery", 1);
    editor.RunFor(0.5f);
    // This store has no earlier save, so the numbering starts at 1.
    fs::path file = editor.gallery.Path() / "Quillet6432" / "Skin1.png";
    ASSERT_TRUE(fs::exists(file));
    Engine::DecodedImage saved = ReadPng(file);
    EXPECT_EQ(PixelOf(saved, front.skinX + 4, 15 + front.skinY + 7), (Engine::Color32{0, 255, 0, 255}));
    int differing = 0;
    // These 24 by 22 pixels, from (22, 10) to (45, 31), are where the wings lie in the design.
    // Editing the cape must not touch them.
    for (int y = 10; y < 32; ++y) {
        for (int x = 22; x < 46; ++x) differing += !(PixelOf(saved, x, y) == design->GetPixel32(x, y));
    }
    EXPECT_EQ(differing, 0) << "the design's elytra region is kept";
}

TEST_F(CollectionTest, EditAsElytraLoadsTheDesignsWings) {
    Open();
    editor.Call("CapeEltraView.NextPage");
    // Slot 1 of the second page is design 6 + 1 = 7.
    TapModel(1);
    editor.Call("CapeEltraView.EditElytra");
    editor.Step();
    EXPECT_EQ(editor.cape().CurrentResolution, CapeResolution::Elytra6432);
    EXPECT_TRUE(editor.parts().masterCanvas->isEditorShowing);
    auto design = Design(7);
    Main::View::BodyPart& back = editor.Part("elytra.back");
    for (auto [i, j] : {std::pair{0, 0}, {5, 9}, {9, 19}}) {
        // The wings' part of the design starts at (22, 10), so both offsets are added to the
        // part's own position.
        EXPECT_TRUE(Same(back.GetPixelColor(i, j), design->GetPixel(22 + back.skinX + i, 10 + back.skinY + j)))
            << i << "," << j;
    }
    // The big view stays for the next visit.
    Open();
    EXPECT_TRUE(view().bigViewShown());
}

TEST_F(CollectionTest, CatalogueSlotSOfPagePLoadsCapeEightPMinusEightPlusS) {
    CapeController& capes = *editor.parts().capeController;
    ASSERT_EQ(capes.capeTextures.size(), 40u);
    // Forty capes at eight a page fill exactly five pages, and pages here count from one.
    ASSERT_EQ(capes.maxPage, 5);
    for (auto [page, slot] : {std::pair{1, 0}, {3, 5}, {5, 7}}) {
        SCOPED_TRACE(page);
        // Opening the catalogue goes back to page 1, so each round can count its clicks from
        // there.
        editor.Call("MasterCanvas.OnClickCapSelectionButton");
        for (int p = 1; p < page; ++p) editor.Call("CapeCatalogue.OnClickNextButton");
        editor.Call("CapeCatalogue.OnClickNextButton");  // past the last page: nothing
        // Below page 5 the extra click did turn the page, so one click back is needed. For page 3
        // the path is 1, 2, 3, 4, 3.
        if (page < 5) editor.Call("CapeCatalogue.OnClickPreviewButton");
        ASSERT_EQ(capes.pageNum, page);
        EXPECT_EQ(catalogue().pagenumText->text, std::to_string(page));
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(catalogue().images[size_t(k)]->sprite.texture, capes.capeTextures[size_t(8 * page - 8 + k)]) << k;
        }
        editor.Call("CapeController.ChangeCapTexture", slot);
        editor.Step();
        // Page 3, slot 5 gives 24 - 8 + 5 = 21, and page 5, slot 7 gives 39, the last cape.
        const int index = 8 * page - 8 + slot;
        EXPECT_EQ(capes.currentCapInt(), index);
        // A successful pick closes the catalogue.
        EXPECT_FALSE(capes.onlineCapCatalogue->activeSelf());
        Main::View::BodyPart& front = editor.Part("cape.front");
        // These pictures hold the cape alone, so the part's position is used without the offsets a
        // whole design needs.
        EXPECT_TRUE(Same(front.GetPixelColor(2, 5),
                         capes.capeTextures[size_t(index)]->GetPixel(front.skinX + 2, front.skinY + 5)));
    }
    editor.Call("MasterCanvas.OnClickCapSelectionButton");
    EXPECT_EQ(capes.pageNum, 1);  // reset at each opening
    // Both clicks are made on page 1 and must leave it there.
    for (int p = 1; p < 3; ++p) editor.Call("CapeCatalogue.OnClickPreviewButton");
    EXPECT_EQ(capes.pageNum, 1);
}

TEST_F(CollectionTest, ACatalogueSlotPastTheEndRepeatsTheLastThumbnailAndDoesNothing) {
    CapeController& capes = *editor.parts().capeController;
    // With 37 capes the last page holds 32 to 36, so only slots 0 to 4 have a cape of their own.
    // Both lists are cut to the same length to keep thumbnails and capes in step.
    capes.capeTextures.resize(37);
    catalogue().capImages.resize(37);
    editor.Call("MasterCanvas.OnClickCapSelectionButton");
    for (int p = 1; p < 5; ++p) editor.Call("CapeCatalogue.OnClickNextButton");
    ASSERT_EQ(capes.pageNum, 5);
    for (int k = 5; k < 8; ++k) EXPECT_EQ(catalogue().images[size_t(k)]->sprite.texture, capes.capeTextures[36]) << k;
    editor.Call("CapeController.ChangeCapTexture", 2);  // cape 34
    editor.Step();
    // The pick closed the catalogue and opening it starts at page 1 again, so the four clicks are
    // repeated.
    editor.Call("MasterCanvas.OnClickCapSelectionButton");
    for (int p = 1; p < 5; ++p) editor.Call("CapeCatalogue.OnClickNextButton");
    editor.Call("CapeController.ChangeCapTexture", 6);  // cape 38: none
    editor.Step();
    // The empty slot changes nothing: cape 34 stays on, and the catalogue stays open, unlike after
    // a real pick.
    EXPECT_EQ(capes.currentCapInt(), 34);
    EXPECT_TRUE(capes.onlineCapCatalogue->activeSelf());
}

}  // namespace

namespace {

// Adds key presses to the collection's fixture, to show that the keys reach the same actions as
// the named calls.
class CollectionKeysTest : public CollectionTest {
protected:
    // Shift goes down before the key, so the frame that sees the key also sees Shift. The step
    // after the release makes a repeated key count as a new press.
    void Key(Engine::KeyCode key, bool shift = false) {
        if (shift) editor.input.KeyDown(Engine::KeyCode::LeftShift);
        editor.input.KeyDown(key);
        editor.Step();
        editor.input.KeyUp(key);
        if (shift) editor.input.KeyUp(Engine::KeyCode::LeftShift);
        editor.Step();
    }
};

TEST_F(CollectionKeysTest, KeysOpenPageAndLeaveBothScreens) {
    using Engine::KeyCode;
    Key(KeyCode::D);
    ASSERT_TRUE(view().gameObject().ActiveInHierarchy());
    Key(KeyCode::RightArrow);
    Key(KeyCode::RightArrow);
    Key(KeyCode::LeftArrow);
    // Two pages forward and one back from page 1.
    EXPECT_EQ(Page(), "Page 2");
    Key(KeyCode::Backspace);
    EXPECT_FALSE(view().gameObject().ActiveInHierarchy());
    EXPECT_TRUE(editor.parts().masterCanvas->isEditorShowing);

    Key(KeyCode::K);
    CapeController& capes = *editor.parts().capeController;
    ASSERT_TRUE(capes.onlineCapCatalogue->activeSelf());
    // The same arrow now turns the catalogue's pages, because that is the screen showing.
    Key(KeyCode::RightArrow);
    EXPECT_EQ(capes.pageNum, 2);
    Key(KeyCode::Backspace);
    EXPECT_FALSE(capes.onlineCapCatalogue->activeSelf());

    Key(KeyCode::D);
    // The collection kept its second page from the first visit, so this tap opens design 6.
    TapModel(0);
    // Return with Shift held opens the design as an elytra, as the EditElytra call does.
    Key(KeyCode::Return, true);
    EXPECT_EQ(editor.cape().CurrentResolution, CapeResolution::Elytra6432);
    EXPECT_TRUE(editor.parts().masterCanvas->isEditorShowing);
}

}  // namespace
