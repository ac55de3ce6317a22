// The main editor screen: its start-up, the body/cape toggle, zoom, the gallery import road with
// its sizes, the new layouts behind the forced ad gate, the support button, the exit question, the
// network check and the keyboard shortcuts.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "core/CameraController.h"
#include "engine/core/Log.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/FilePicker.h"
#include "engine/sandbox/AdSandbox.h"
#include "engine/ui/Text.h"
#include "promo/ads/KorvelAd.h"
#include "scenes/AdObjects.h"
#include "screens/CircleButton.h"
#include "screens/MasterCanvas.h"
#include "screens/ToastManager.h"
#include "support/LoopbackHttpServer.h"

namespace {

using Main::View::CapeResolution;
using Main::View::MasterCanvas;

// Null counts as not shown. This reads the object's own flag, so a hidden parent makes no
// difference; that suits the pop-ups and panels, which are switched directly.
bool Shown(const Engine::SceneObject* object) { return object && object->activeSelf(); }

// A PNG of that size in the gallery folder, filled with one colour.
std::filesystem::path Picture(const EditorFixture& editor, const std::string& name, int width, int height) {
    // Returns the path of the written file, ready to be given to the picker as its answer. The
    // gallery folder belongs to the fixture, so the path is good for as long as the editor lives.
    Engine::DecodedImage image;
    image.width = width;
    image.height = height;
    // Four bytes for each pixel, so 22x17 takes 1496. The sides are widened to size_t before they
    // are multiplied, and the zero fill already provides the blue channel that the loop leaves
    // out.
    image.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    for (size_t n = 0; n < image.rgba.size(); n += 4) {
        image.rgba[n] = 200;
        image.rgba[n + 1] = 40;
        image.rgba[n + 3] = 255;
    }
    std::filesystem::path file = editor.gallery.Path() / name;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a path.
    EXPECT_TRUE(Engine::WritePngFile(file, image).ok()) << file;
    return file;
}

class MainScreenTest : public ::testing::Test {
protected:
    void SetUp() override { editor.Build(); }
    MasterCanvas& screen() { return *editor.parts().masterCanvas; }
    Engine::FilePicker& picker() { return editor.runtime.GetService<Engine::FilePicker>(); }
    // Runs the import operation, answers the picker and lets the picture load.
    void Import(const std::string& operation, int argument, std::optional<std::filesystem::path> file) {
        // The cape operation takes an integer argument and the elytra one takes none, so the end
        // of the name decides how it is called.
        if (operation.ends_with("CapePickFromGalleryButton")) {
            editor.Call(operation, argument);
        } else {
            editor.Call(operation);
        }
        // The operation must have opened a request before it can be answered. A failure here ends
        // the helper before Answer runs.
        ASSERT_TRUE(picker().pending());
        EXPECT_EQ(picker().title(), "Select a PNG image");
        EXPECT_EQ(picker().mimeType(), "image/png");
        picker().Answer(std::move(file));
        // The picture loads over the following frames, and callers check the result as soon as
        // this returns.
        editor.Step(3);
    }

    EditorFixture editor;
};

TEST_F(MainScreenTest, AtStartThePencilIsTheToolAndThePopUpsAreHidden) {
    EXPECT_TRUE(screen().buttonPencil->isMarked);
    EXPECT_STREQ(Scenes::ActiveToolName(editor.parts()), "pencil");
    EXPECT_EQ(screen().cnt, 0);
    EXPECT_TRUE(screen().isEditorShowing);
    // The null check is fatal so that the flag of a missing pop-up is not read.
    for (auto* popup : {screen().exitPopup, screen().internetconnectionPopup, screen().capePickFromGalleryPopup,
                        screen().capePickFromGalleryNotSupported}) {
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->activeSelf()) << popup->name;
    }
}

// Times count from the start of the app. The frames that building the editor has used up are taken
// off first, so the check lands at about 4.9 s and the next one at 5.1 s, on either side of the
// first network check.
TEST_F(MainScreenTest, TheNetworkCheckShowsItsPopUpFiveSecondsAfterStartAndEveryFiveSeconds) {
    editor.runtime.GetService<Engine::Connectivity>().SetOverride(Engine::NetworkReachability::NotReachable);
    editor.RunFor(4.9f - float(editor.runtime.time().time));
    EXPECT_FALSE(Shown(screen().internetconnectionPopup));
    editor.RunFor(0.2f);
    EXPECT_TRUE(Shown(screen().internetconnectionPopup));
    // Closed at about 5.1 s. Another 4.8 s reaches 9.9 s, just short of the second check at 10 s,
    // and 0.3 s more passes it.
    editor.Call("MasterCanvas.CloseInternetPopup");
    editor.RunFor(4.8f);
    EXPECT_FALSE(Shown(screen().internetconnectionPopup));
    editor.RunFor(0.3f);
    EXPECT_TRUE(Shown(screen().internetconnectionPopup)) << "it comes back while the condition lasts";
}

TEST_F(MainScreenTest, TheBodyToggleTwiceReturnsEveryObjectAndSelectsTurnBothTimes) {
    MasterCanvas& s = screen();
    // These objects change sides with the toggle. Some start shown and some may start hidden, so
    // the test records their first state and compares with that instead of naming a fixed one.
    std::vector<Engine::SceneObject*> flipped = {s.mainCap, s.leftPanel, s.rightPanel, s.button_new_for_cape,
                                                 s.button_grid};
    std::vector<bool> first;
    for (auto* object : flipped) first.push_back(Shown(object));
    // Building the editor may have left an autosave; with it removed, the file found after the
    // toggle must come from the toggle.
    std::filesystem::remove(editor.dataFolder() / "autosave.png");

    editor.Call("MasterCanvas.ClickButtonBody");
    EXPECT_TRUE(std::filesystem::exists(editor.dataFolder() / "autosave.png")) << "saved before the switch";
    EXPECT_EQ(s.cnt, 1);
    EXPECT_TRUE(s.buttonBody->isMarked);
    EXPECT_TRUE(s.buttonRotate->isMarked);
    // Turning the model counts as having no drawing tool, so the active tool reads "none" while
    // the rotate button is marked.
    EXPECT_STREQ(Scenes::ActiveToolName(editor.parts()), "none");
    for (size_t n = 0; n < flipped.size(); ++n) EXPECT_NE(Shown(flipped[n]), first[n]) << flipped[n]->name;
    // The skin is painted in body mode: the tools, the history and the outer layer stay at hand.
    for (auto* button : {s.buttonPencil, s.buttonEraser, s.buttonUndo, s.buttonColor, s.buttonClothing}) {
        // Asks for the whole hierarchy, unlike Shown, since a button can be active itself and
        // still be out of sight under one of the panels that the toggle hides.
        EXPECT_TRUE(button->gameObject().ActiveInHierarchy()) << button->gameObject().name;
    }

    editor.Call("MasterCanvas.ClickButtonBody");
    EXPECT_EQ(s.cnt, 0);
    EXPECT_FALSE(s.buttonBody->isMarked);
    // The way back restores the panels but not the tool: the pencil that was active at the start
    // is not selected again.
    EXPECT_TRUE(s.buttonRotate->isMarked);
    for (size_t n = 0; n < flipped.size(); ++n) EXPECT_EQ(Shown(flipped[n]), first[n]) << flipped[n]->name;
}

TEST_F(MainScreenTest, ThreeZoomInsBringTheCameraExactlyThreeUnitsNearer) {
    const float before = editor.parts().camera->distance;
    for (int n = 0; n < 3; ++n) editor.Call("MasterCanvas.ClickButtonZoomIn");
    // An exact comparison works because the operation moves the distance at once, in whole units
    // and without easing, so no frame has to be stepped.
    EXPECT_EQ(editor.parts().camera->distance, before - 3.0f);
}

TEST_F(MainScreenTest, GalleryPicturesAreTakenByTheirSizeAfterTheFitIn64Downscale) {
    struct Case {
        const char* operation;
        int width, height;
        bool accepted;
        CapeResolution layout;  // when accepted
    };
    // Sizes are judged after the downscale: 512x256 shrinks by 8 to 64x32 and is taken, while
    // 100x100 becomes 64x64 and is refused. 64x17 joins the width of one layout to the height of
    // the other, and 22x17 is a cape size that the elytra import must refuse.
    const Case cases[] = {
        {"MasterCanvas.OnclickCapePickFromGalleryButton", 22, 17, true, CapeResolution::C2217},
        {"MasterCanvas.OnclickCapePickFromGalleryButton", 64, 32, true, CapeResolution::C6432},
        {"MasterCanvas.OnclickCapePickFromGalleryButton", 512, 256, true, CapeResolution::C6432},  // arrives 64x32
        {"MasterCanvas.OnclickCapePickFromGalleryButton", 64, 17, false, {}},
        {"MasterCanvas.OnclickCapePickFromGalleryButton", 40, 32, false, {}},
        {"MasterCanvas.OnclickCapePickFromGalleryButton", 100, 100, false, {}},
        {"MasterCanvas.OnclickElytraPickFromGalleryButton", 64, 32, true, CapeResolution::Elytra6432},
        {"MasterCanvas.OnclickElytraPickFromGalleryButton", 64, 17, false, {}},
        {"MasterCanvas.OnclickElytraPickFromGalleryButton", 22, 17, false, {}},
    };
    for (const Case& c : cases) {
        // The operation's name tells which import is under test; it picks the file name and the
        // starting layout.
        const bool elytra = std::string_view(c.operation).find("Elytra") != std::string_view::npos;
        const std::string name = std::string(elytra ? "elytra-" : "cape-") + std::to_string(c.width) + "x" +
                                 std::to_string(c.height) + ".png";
        SCOPED_TRACE(std::string(c.operation) + " " + name);
        // A layout the case cannot land on, to see whether the picture was taken.
        const CapeResolution start = elytra ? CapeResolution::C2217 : CapeResolution::Elytra6432;
        editor.Call("Cape.NewSetup", int(start));
        editor.Step();
        // Both pop-ups are put in the opposite state from the one expected later, the chooser up
        // and the refusal down, so a change is seen only if the import made it.
        screen().capePickFromGalleryPopup->SetActive(true);
        screen().capePickFromGalleryNotSupported->SetActive(false);
        Import(c.operation, 0, Picture(editor, name, c.width, c.height));
        EXPECT_FALSE(Shown(screen().capePickFromGalleryPopup));
        EXPECT_EQ(Shown(screen().capePickFromGalleryNotSupported), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(editor.cape().CurrentResolution, c.layout);
        } else {
            // A refused picture must leave the layout exactly as it was set up above.
            EXPECT_EQ(editor.cape().CurrentResolution, start);
        }
    }
}

TEST_F(MainScreenTest, ACancelledOrUndecodablePickChangesNothing) {
    // The capture has to exist before the broken file is loaded, or the line checked at the end
    // would be missed.
    Engine::Log::Capture log;
    std::filesystem::path broken = editor.gallery.Write("broken.png", "not a picture");
    // An empty answer stands for a cancelled pick; the second answer is a real file whose contents
    // cannot be decoded.
    for (std::optional<std::filesystem::path> answer :
         {std::optional<std::filesystem::path>(), std::optional(broken)}) {
        // Shown on purpose, so that finding it hidden afterwards proves that this import hid it
        // and that neither answer brought it back.
        screen().capePickFromGalleryNotSupported->SetActive(true);
        Import("MasterCanvas.OnclickCapePickFromGalleryButton", 1, answer);  // the retry hides the pop-up
        EXPECT_FALSE(Shown(screen().capePickFromGalleryNotSupported));
        EXPECT_FALSE(Shown(screen().capePickFromGalleryPopup));
        EXPECT_EQ(editor.cape().CurrentResolution, CapeResolution::C2217);
    }
    EXPECT_TRUE(log.Contains("Couldn't load texture from " + broken.string()));
}

TEST_F(MainScreenTest, AFailedImportNamesTheFileAndWhyInAToast) {
    // The bytes of cut.png contain zeros, so its string is built with an explicit length of 16:
    // the 8-byte PNG signature, a 4-byte length and the 4-byte chunk name. The header's own data
    // is missing, which makes the file damaged and not foreign.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"notes.png", "just some text", "is not a picture"},
        {"cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "is damaged"},
        {"nothing.png", "", "is empty"},
        {"huge.png", *Engine::ReadTextFile(std::filesystem::path(DORVANE_TEST_DATA_DIR) / "huge_dims.png", 1 << 20),
         "is too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path file = editor.gallery.Write(c.name, c.bytes);
        Import("MasterCanvas.OnclickCapePickFromGalleryButton", 0, file);
        EXPECT_EQ(editor.cape().CurrentResolution, CapeResolution::C2217);
        ToastManager& toasts = *editor.parts().toastManager;
        // Fatal, because taking the last of no children would be undefined.
        ASSERT_FALSE(toasts.tostParent->children().empty());
        // Toasts of earlier cases may still be on screen, and the newest one is the last child.
        // For the first case its text is "notes.png is not a picture".
        Engine::Transform* last = toasts.tostParent->children().back();
        EXPECT_EQ(last->gameObject().GetComponentInChildren<Engine::Text>()->text, std::string(c.name) + " " + c.reason);
    }
}

TEST_F(MainScreenTest, NewLayoutsRunWhetherOrNotTheForcedAdWasShown) {
    RefusingPort probe;
    Scenes::AdOptions ads;
    ads.settings.probeUrl = probe.Url("/");
    // Set before the ad layer is built, so its very first request already finds no ad.
    editor.runtime.GetService<Engine::Sandbox::AdSandbox>().behaviour().fillRate = 0.0;
    Scenes::BuildAdLayer(editor.runtime, ads);
    editor.Step();
    // The order is deliberate for the check: each layout differs from the one before it, and 0
    // comes last, so a call that did nothing would leave the previous number behind.
    const std::pair<const char*, int> cases[] = {
        {"MasterCanvas.CreateNewElytra6432", 3},
        {"MasterCanvas.CreateNewCape6432", 1},
        {"MasterCanvas.CreateNewCape512256", 2},
        {"MasterCanvas.CreateNewCape2217", 0},
    };
    for (auto [operation, layout] : cases) {
        SCOPED_TRACE(operation);
        // Opened again for each operation, since each of them is expected to close it.
        screen().capePickFromGalleryPopup->SetActive(true);
        editor.Call(operation);
        editor.Step();
        EXPECT_EQ(editor.cape().LastMode(), layout);
        EXPECT_FALSE(Shown(screen().capePickFromGalleryPopup));
    }

    // The support button reads the result: nothing to show, then test mode's "shown".
    ToastManager& toasts = *ToastManager::Instance(editor.runtime);
    // An empty string when there is no toast, so a missing toast shows up as a text mismatch and
    // not as a crash.
    auto lastToast = [&] {
        auto children = toasts.tostParent->children();
        return children.empty() ? std::string()
                                : children.back()->gameObject().GetComponentInChildren<Engine::Text>()->text;
    };
    editor.Call("MasterCanvas.ClickButtonTriggeredAd");
    EXPECT_EQ(lastToast(), "Ad is not Loaded");
    // Only this flag changes between the two calls, so the different toast comes from it and not
    // from an ad that arrived meanwhile.
    KorvelSdk::KorvelAd::Instance(editor.runtime)->testMode = true;
    editor.Call("MasterCanvas.ClickButtonTriggeredAd");
    EXPECT_EQ(lastToast(), "Thank You For Your Support");
}

TEST_F(MainScreenTest, HoldingTheBackKeyAsksToLeaveAndYesQuits) {
    // The key goes down and stays down across the next checks; the pop-up depends on the key being
    // held, not just on the moment it is pressed.
    editor.input.KeyDown(Engine::KeyCode::Escape);
    editor.Step(3);
    EXPECT_TRUE(Shown(screen().exitPopup));
    // Closing works, but with the key still down the next frame opens the question again. Only
    // after the release does closing last.
    editor.Call("MasterCanvas.CloseExitPopup");
    editor.Step();
    EXPECT_TRUE(Shown(screen().exitPopup)) << "still held";
    editor.input.KeyUp(Engine::KeyCode::Escape);
    editor.Call("MasterCanvas.CloseExitPopup");
    editor.Step(2);
    EXPECT_FALSE(Shown(screen().exitPopup));

    // While a file pick is open the key belongs to the picker.
    picker().Request("Select a PNG image", "image/png", [](auto) {});
    editor.input.KeyDown(Engine::KeyCode::Escape);
    editor.Step(2);
    EXPECT_FALSE(Shown(screen().exitPopup));
    editor.input.KeyUp(Engine::KeyCode::Escape);
    picker().Answer(std::nullopt);

    // Checked first, so that none of the Escape presses above can account for the quit that
    // follows.
    EXPECT_FALSE(editor.runtime.GetService<Engine::Application>().quitRequested());
    editor.Call("MasterCanvas.OnClickexitYes");
    EXPECT_TRUE(editor.runtime.GetService<Engine::Application>().quitRequested());
}

TEST_F(MainScreenTest, ShortcutsRunTheOperationsOfTheirButtons) {
    using Engine::KeyCode;
    // Modifiers go down before the key and come up after it, so the frame that sees the key also
    // sees them held. The last frame runs with nothing down, which makes the next press of the
    // same key a new one.
    auto press = [&](std::initializer_list<KeyCode> held, KeyCode key) {
        for (KeyCode k : held) editor.input.KeyDown(k);
        editor.input.KeyDown(key);
        editor.Step();
        editor.input.KeyUp(key);
        for (KeyCode k : held) editor.input.KeyUp(k);
        editor.Step();
    };
    press({}, KeyCode::B);
    EXPECT_STREQ(Scenes::ActiveToolName(editor.parts()), "bucket");
    press({}, KeyCode::R);
    EXPECT_STREQ(Scenes::ActiveToolName(editor.parts()), "none");
    // Back to the pencil last, because the stroke further down needs a drawing tool to leave an
    // undo record.
    press({}, KeyCode::P);
    EXPECT_STREQ(Scenes::ActiveToolName(editor.parts()), "pencil");
    const float distance = editor.parts().camera->distance;
    // Plus zooms in with or without Shift. Two steps in and one out make one unit nearer, for
    // example 10 to 9.
    press({KeyCode::LeftShift}, KeyCode::Plus);
    press({}, KeyCode::Plus);
    press({}, KeyCode::Minus);
    EXPECT_EQ(editor.parts().camera->distance, distance - 1.0f);

    editor.Stroke("cape.front", {{2, 2}, {3, 2}});
    // Counted after the stroke, so the newest record is the one that the shortcuts take off and
    // put back.
    const size_t undo = editor.undo().leftStack.size();
    press({KeyCode::LeftControl}, KeyCode::Z);
    EXPECT_EQ(editor.undo().leftStack.size(), undo - 1);
    // Both redo shortcuts are tried, each after an undo of its own, and must bring the stack back
    // to the same size.
    press({KeyCode::LeftControl, KeyCode::LeftShift}, KeyCode::Z);
    EXPECT_EQ(editor.undo().leftStack.size(), undo);
    press({KeyCode::LeftControl}, KeyCode::Z);
    press({KeyCode::LeftControl}, KeyCode::Y);
    EXPECT_EQ(editor.undo().leftStack.size(), undo);
    press({}, KeyCode::Z);  // without Ctrl nothing
    EXPECT_EQ(editor.undo().leftStack.size(), undo);
}

}  // namespace
