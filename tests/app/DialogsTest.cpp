// The message dialogs, the menu and the toasts of the editor: their fixed texts, what each menu
// entry does, toasts that overlap and vanish on their own, and dialogs that keep the pointer off
// the model.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogsFixture.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Browser.h"
#include "engine/platform/ShareSheet.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/ErrorCanvas.h"
#include "screens/InfoCanvas.h"
#include "screens/MasterCanvas.h"
#include "screens/MenuCanvas.h"
#include "screens/RatingController.h"
#include "screens/ToastManager.h"
#include "screens/WaitingCanvas.h"

namespace {

// Drives the built editor by operation name or button click and reads the outcome from the live
// scene: which objects are active, what their texts say, and what the browser, share sheet, log
// and tiles recorded. The dialog and toast tests mostly use the plain editor fixture, while the
// menu entries need the one with the SDK manager, whose record holds the web addresses. Table rows
// carry the operation and the expected result, so a new dialog message or menu entry is usually
// covered by adding a row.
enum class Dialog { Error, Info, Waiting };

// Plain pointers into the scene, which the editor fixture keeps alive; use them only while that
// fixture exists.
struct Texts {
    Engine::Component* dialog;
    Engine::Text* title;
    Engine::Text* info;
};

// Gives the three dialog types one shape, so a table can name a dialog by its enumerator. Call it
// after Build, since it reads through the dialog pointers. The text pointers refer to the live
// controls, so texts written later are seen without calling it again.
Texts TextsOf(Scenes::EditorParts& parts, Dialog which) {
    switch (which) {
        case Dialog::Error:
            return {parts.errorCanvas, parts.errorCanvas->title, parts.errorCanvas->info};
        case Dialog::Info:
            return {parts.infoCanvas, parts.infoCanvas->title, parts.infoCanvas->info};
        case Dialog::Waiting:
            return {parts.waitingCanvas, parts.waitingCanvas->title, parts.waitingCanvas->info};
    }
    // Reached only by a value outside the enumerators; the result then holds null pointers.
    return {};
}

// One call and the two texts it must leave in its dialog. An empty argument is used for operations
// that are called without one.
struct ShowCase {
    const char* operation;
    Engine::OperationArgument argument;
    Dialog dialog;
    const char* title;
    const char* info;
};

TEST(Dialogs, EveryShowWritesItsTitleAndInformationAndAShownDialogTakesTheNewTexts) {
    // Custom texts travel as one string with a bar between title and information: "Notice|Body
    // text" must show "Notice" above "Body text". The integer passed to ShowLoadingSkinOnlineError
    // selects the information text: 1 asks to try again, 0 lists what to check.
    const ShowCase cases[] = {
        {"ErrorCanvas.ShowCustomError", std::string("Attention|Can't load autosaved skin."), Dialog::Error, "Attention",
         "Can't load autosaved skin."},
        {"ErrorCanvas.ShowLoadingSkinOnlineError", 1, Dialog::Error, "Can't download skin", "Please try again."},
        {"ErrorCanvas.ShowLoadingSkinOnlineError", 0, Dialog::Error, "Can't download skin",
         "1. Check Internet connection.\n2. Check if the name is correct."},
        {"ErrorCanvas.ShowSkinWrongSizeError",
         {},
         Dialog::Error,
         "Unsupported Skin Size.",
         "We only support 64x32 or 64x64 skin."},
        {"ErrorCanvas.ShowCantFindMCPESkinError",
         {},
         Dialog::Error,
         "Can't Locate MCPE Skin",
         "Please import from Gallery instead."},
        {"ErrorCanvas.ShowCantSaveMCPESkinError",
         {},
         Dialog::Error,
         "Can't Save MCPE Skin",
         "Please export to Gallery instead."},
        {"ErrorCanvas.ShowCantSaveGallerySkinError", {}, Dialog::Error, "Error", "Can't save skin to gallery."},
        {"InfoCanvas.Show", std::string("Notice|Body text"), Dialog::Info, "Notice", "Body text"},
        {"InfoCanvas.ShowAboutUsInfo",
         {},
         Dialog::Info,
         "Dorvane Version 1.1.7",
         "Contact us: support@quillet.example"},
        {"InfoCanvas.ShowMCPEExportSuccessInfo", {}, Dialog::Info, "Success!", "Please restart MCPE :D"},
        {"InfoCanvas.ShowGalleryExportSuccessInfo", {}, Dialog::Info, "Success!", "Skin is saved to gallery. "},
        {"WaitingCanvas.ShowLoadingSkinOnlineWaiting", {}, Dialog::Waiting, "Downloading Skin", "Please wait . . ."},
        {"WaitingCanvas.ShowCustomInformation", std::string("Hold on|Still going"), Dialog::Waiting, "Hold on",
         "Still going"},
    };
    EditorFixture editor;
    editor.Build();
    for (Dialog which : {Dialog::Error, Dialog::Info, Dialog::Waiting}) {
        EXPECT_FALSE(Visible(TextsOf(editor.parts(), which).dialog)) << "dialogs start hidden";
    }
    // In table order each dialog is still shown with the previous case's texts.
    for (const ShowCase& c : cases) {
        // Nothing is hidden between cases, so a Show that wrote only one of its two texts would
        // leave the previous case's text behind and fail here.
        editor.Call(c.operation, c.argument);
        Texts texts = TextsOf(editor.parts(), c.dialog);
        EXPECT_TRUE(Visible(texts.dialog)) << c.operation;
        EXPECT_EQ(texts.title->text, c.title) << c.operation;
        EXPECT_EQ(texts.info->text, c.info) << c.operation;
    }
    // The root view must point at the same dialog objects the operations have just changed, not at
    // other instances.
    EXPECT_EQ(editor.parts().view->errorCanvas, editor.parts().errorCanvas);
    EXPECT_EQ(editor.parts().view->infoCanvas, editor.parts().infoCanvas);
    EXPECT_EQ(editor.parts().view->waitingCanvas, editor.parts().waitingCanvas);
}

TEST(Dialogs, TheOkControlHidesErrorAndInfoWhileTheWaitingDialogHasOnlyCancelAndWaitsForHide) {
    struct Case {
        Dialog dialog;
        const char* show;
        const char* hide;
        // Chooses the way of closing: true clicks the OK button, false calls the hide operation.
        bool hasOk;
        const char* title;
    };
    const Case cases[] = {
        {Dialog::Error, "ErrorCanvas.ShowSkinWrongSizeError", "ErrorCanvas.Hide", true, "Unsupported Skin Size."},
        {Dialog::Info, "InfoCanvas.ShowAboutUsInfo", "InfoCanvas.Hide", true, "Dorvane Version 1.1.7"},
        {Dialog::Waiting, "WaitingCanvas.ShowLoadingSkinOnlineWaiting", "WaitingCanvas.Hide", false,
         "Downloading Skin"},
    };
    EditorFixture editor;
    editor.Build();
    for (const Case& c : cases) {
        Texts texts = TextsOf(editor.parts(), c.dialog);
        editor.Call(c.show);
        // The lookup includes hidden buttons, so null means the dialog has no OK at all, not
        // merely an inactive one. The assertion below therefore fails both for a missing OK and
        // for an unexpected one.
        Engine::Button* ok = ButtonNamed(texts.dialog->gameObject(), "OK");
        ASSERT_EQ(ok != nullptr, c.hasOk) << c.show;
        if (ok) {
            ok->Click();
        } else {
            auto controls = texts.dialog->gameObject().GetComponentsInChildren<Engine::Button>(true);
            ASSERT_EQ(controls.size(), 1u) << "the waiting dialog's only control is the user's Cancel";
            EXPECT_EQ(controls[0]->gameObject().name, "Cancel");
            // A second of frames with no caller involved would expose a dialog that closes on a
            // timer.
            editor.RunFor(1.0f);
            EXPECT_TRUE(Visible(texts.dialog)) << "the waiting dialog stays until its caller hides it";
            editor.Call(c.hide);
        }
        EXPECT_FALSE(Visible(texts.dialog)) << c.show;
        EXPECT_EQ(texts.title->text, c.title) << "hidden, it keeps its texts";
    }
}

TEST(Dialogs, TheAboutNoticeNamesTheAuthoredContactAddress) {
    EditorFixture editor;
    editor.Build();
    // Changed after the build and before the notice is opened, so the text must be put together
    // from the field when it is shown; a text fixed at build time would fail.
    editor.parts().infoCanvas->contactEmail = "hello@maker.example";
    editor.Call("MenuCanvas.ClickButtonAbout");
    EXPECT_EQ(editor.parts().infoCanvas->info->text, "Contact us: hello@maker.example");
}

TEST(Dialogs, EveryDialogAndPromptKeepsTheToolsOffTheModelWhileItIsShown) {
    EditorFixture editor;
    editor.Build();
    editor.Call("ColorController.SetColor", std::string("123456"));
    // The same colour as the hex string above, split into byte pairs: 12, 34 and 56, fully opaque.
    // It is what a tap would leave on a tile.
    const Engine::Color paint = Engine::Color::FromColor32({0x12, 0x34, 0x56, 0xFF});
    Scenes::EditorParts& parts = editor.parts();
    auto* rating = parts.ratingController;
    struct Screen {
        const char* show;
        Engine::SceneObject* object;
    };
    // A null operation marks the one screen that the loop activates directly instead of through a
    // call.
    const Screen screens[] = {
        {"ErrorCanvas.ShowSkinWrongSizeError", &parts.errorCanvas->gameObject()},
        {"InfoCanvas.ShowAboutUsInfo", &parts.infoCanvas->gameObject()},
        {"WaitingCanvas.ShowLoadingSkinOnlineWaiting", &parts.waitingCanvas->gameObject()},
        {"MenuCanvas.Show", &parts.menuCanvas->gameObject()},
        {"MenuCanvas.ClickButtonTutorial", parts.menuCanvas->tutorialPanel},
        {"RatingController.ShowRateCanvas", &rating->rateCanvas->gameObject()},
        {nullptr, rating->succesfullPooup},
    };
    // Each screen gets a tile of its own in column 2, rows 0 to 6. Paint let through by one screen
    // therefore cannot make the check of the next one fail as well.
    int row = 0;
    for (const Screen& screen : screens) {
        if (screen.show) {
            editor.Call(screen.show);
        } else {
            screen.object->SetActive(true);
        }
        ASSERT_TRUE(Visible(screen.object)) << screen.object->name;
        editor.Stroke("cape.front", {{2, row}});
        EXPECT_FALSE(editor.TileColor("cape.front", 2, row) == paint) << screen.object->name << " let a tap paint";
        // Closed directly, so the next screen has to block the tap by itself, without help from
        // one still open.
        screen.object->SetActive(false);
        ++row;
    }
    // The counter-check: the same tap on the first tile now paints, which shows that the colour
    // and the stroke work and that the open screens were what stopped them above.
    editor.Stroke("cape.front", {{2, 0}});
    EXPECT_TRUE(editor.TileColor("cape.front", 2, 0) == paint) << "with every screen closed the tap paints";
}

// --- the menu ---

struct MenuCase {
    const char* operation;
    bool closesMenu;
};

// Builds a new editor with SDK for each test, so opened pages, shared text and visible screens do
// not carry over from one entry to the next.
class MenuEntries : public ::testing::TestWithParam<MenuCase> {
protected:
    void SetUp() override {
        app.Build();
        // Written after the build and before any entry is used, because the menu is expected to
        // take its addresses from this record.
        app.sdk->crossPromoAssetsRoot.PrivacyPolicy = "https://quillet.example/privacy";
        app.sdk->crossPromoAssetsRoot.tutorial_url = "https://quillet.example/how-to";
    }
    Engine::Browser& browser() { return app.editor.runtime.GetService<Engine::Browser>(); }

    EditorWithSdk app;
};

TEST_P(MenuEntries, HowToUseLeavesTheMenuOpenEveryOtherEntryClosesItAndEachDoesItsOneThing) {
    const MenuCase& c = GetParam();
    Scenes::EditorParts& parts = app.parts();
    Engine::Button* menuButton = ButtonNamed(parts.masterCanvas->gameObject(), "buttonMenu");
    ASSERT_NE(menuButton, nullptr);
    EXPECT_FALSE(Visible(parts.menuCanvas));
    // Opens the menu by the button a user would press, which also covers the way from the master
    // canvas to the menu.
    menuButton->Click();
    ASSERT_TRUE(Visible(parts.menuCanvas));

    app.editor.Call(c.operation);
    app.editor.Step();
    EXPECT_EQ(Visible(parts.menuCanvas), !c.closesMenu);

    const std::string entry = c.operation;
    // Stays empty except for the policy and how-to entries. Comparing the whole list also catches
    // a page opened by the wrong entry or opened twice.
    std::vector<std::string> opened;
    if (entry == "MenuCanvas.ClickButtonPolicy") opened = {"https://quillet.example/privacy"};
    if (entry == "MenuCanvas.ClickButtonHowToUse") opened = {"https://quillet.example/how-to"};
    EXPECT_EQ(browser().opened(), opened);
    // From here on each effect is compared with the entry's name, so it must appear for its own
    // entry and be absent for the other six.
    EXPECT_EQ(Visible(parts.menuCanvas->tutorialPanel), entry == "MenuCanvas.ClickButtonTutorial");
    EXPECT_EQ(Visible(parts.infoCanvas), entry == "MenuCanvas.ClickButtonAbout");
    if (Visible(parts.infoCanvas)) {
        EXPECT_EQ(parts.infoCanvas->title->text, "Dorvane Version 1.1.7");
    }
    EXPECT_EQ(Visible(app.starPopUp), entry == "MenuCanvas.ClickButtonRateThis");
    // The share sheet starts with no text in a new runtime, so any text in it afterwards came from
    // this entry.
    bool shared = !app.editor.runtime.GetService<Engine::ShareSheet>().lastText().empty();
    EXPECT_EQ(shared, entry == "MenuCanvas.ClickButtonShare");
}

// An entry's flag says whether the menu must be hidden one step after the call; only
// ClickButtonHowToUse keeps it open.
INSTANTIATE_TEST_SUITE_P(
    SevenEntries, MenuEntries,
    ::testing::Values(MenuCase{"MenuCanvas.ClickButtonRateThis", true}, MenuCase{"MenuCanvas.ClickButtonAbout", true},
                      MenuCase{"MenuCanvas.ClickButtonPolicy", true}, MenuCase{"MenuCanvas.ClickButtonHowToUse", false},
                      MenuCase{"MenuCanvas.ClickButtonTutorial", true}, MenuCase{"MenuCanvas.ClickButtonShare", true},
                      MenuCase{"MenuCanvas.ClickButtonCancel", true}));

// Uses the parameterised fixture only for its setup and runs once, outside the table. It must not
// call GetParam, which has no value here.
TEST_F(MenuEntries, AConfiguredAddressThatIsNotAWebPageIsRefusedAndNotOpened) {
    Engine::Log::Capture log;
    // Replaces the addresses set by the fixture with two that must be refused: one with a file
    // scheme and one that is empty.
    app.sdk->crossPromoAssetsRoot.PrivacyPolicy = "file:///etc/passwd";
    app.sdk->crossPromoAssetsRoot.tutorial_url = "";
    app.editor.Call("MenuCanvas.Show");
    app.editor.Call("MenuCanvas.ClickButtonPolicy");
    app.editor.Call("MenuCanvas.ClickButtonHowToUse");
    EXPECT_TRUE(browser().opened().empty());
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "menu privacy policy: not a web address: file:///etc/passwd"));
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "menu how to use: not a web address"));
}

// Uses the plain editor fixture, which adds no SDK manager, so the rate entry has nothing to ask
// for a pop-up. It must log that and still close the menu.
TEST(Menu, TheTutorialPanelClosesWithItsOwnControlAndWithoutAnSdkTheMenuStillCloses) {
    EditorFixture editor;
    editor.Build();
    Engine::Log::Capture log;
    auto& menu = *editor.parts().menuCanvas;
    editor.Call("MenuCanvas.Show");
    editor.Call("MenuCanvas.ClickButtonTutorial");
    ASSERT_TRUE(Visible(menu.tutorialPanel));
    Engine::Button* ok = ButtonNamed(*menu.tutorialPanel, "OK");
    ASSERT_NE(ok, nullptr);
    ok->Click();
    EXPECT_FALSE(Visible(menu.tutorialPanel));

    // Opened again because choosing the tutorial entry closed the menu.
    editor.Call("MenuCanvas.Show");
    editor.Call("MenuCanvas.ClickButtonRateThis");
    EXPECT_FALSE(Visible(&menu));
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "menu rate: no SDK manager"));
}

// --- toasts ---

std::vector<Engine::SceneObject*> Toasts(ToastManager& toasts) {
    std::vector<Engine::SceneObject*> out;
    // Reads the parent's children afresh on each call, so a toast that has vanished is no longer
    // listed. The tests rely on the order being oldest first.
    for (Engine::Transform* child : toasts.tostParent->children()) out.push_back(&child->gameObject());
    return out;
}

// Takes the first text component below each toast, in the same order as Toasts.
std::vector<std::string> ToastTexts(ToastManager& toasts) {
    std::vector<std::string> texts;
    for (Engine::SceneObject* toast : Toasts(toasts))
        texts.push_back(toast->GetComponentInChildren<Engine::Text>()->text);
    return texts;
}

TEST(Toasts, ToastsStartedCloseTogetherOverlapAtOnePlaceAndEachVanishesOneSecondAfterItsStart) {
    EditorFixture editor;
    editor.Build();
    ToastManager& toasts = *ToastManager::Instance(editor.runtime);
    EXPECT_EQ(&toasts, editor.parts().toastManager);
    Engine::Runtime& runtime = editor.runtime;
    // Exact steps: a toast started at t is gone at the end of the frame whose time reaches t + 1.
    editor.Call("ToastManager.ShowTost", std::string("first"));
    // The steps are sums of powers of two, so float time adds up without rounding and the
    // one-second limits are hit exactly. The toasts start at 0, 0.125 and 0.25 s and must go at 1,
    // 1.125 and 1.25 s.
    runtime.Step(0.125f);
    // Kept for the fade checks and valid only while the first toast exists; its last use is at
    // 0.9375 s, before the toast goes.
    Engine::Text* firstText = Toasts(toasts).at(0)->GetComponentInChildren<Engine::Text>();
    EXPECT_GT(firstText->color.a, 0.0f);
    EXPECT_LT(firstText->color.a, 1.0f) << "fading in";
    editor.Call("ToastManager.ShowTost", std::string("second"));
    runtime.Step(0.125f);
    editor.Call("ToastManager.ShowTost", std::string("third"));
    ASSERT_EQ(Toasts(toasts).size(), 3u);
    for (Engine::SceneObject* toast : Toasts(toasts)) {
        // Toasts do not stack or push each other away: all three keep the same anchored position.
        EXPECT_EQ(toast->GetComponent<Engine::RectTransform>()->anchoredPosition, glm::vec2(0.0f, 300.0f));
    }

    runtime.Step(0.375f);  // first: 0.625 s old
    EXPECT_FLOAT_EQ(firstText->color.a, 1.0f);
    runtime.Step(0.3125f);  // 0.9375 s
    EXPECT_EQ(ToastTexts(toasts), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_LT(firstText->color.a, 1.0f) << "fading out";
    runtime.Step(0.0625f);  // 1 s
    EXPECT_EQ(ToastTexts(toasts), (std::vector<std::string>{"second", "third"}));
    // Now 1.0625 s: the second toast is 0.9375 s old and must still be there. The next step
    // reaches 1.125 s and ends it, and the last one reaches 1.25 s and ends the third.
    runtime.Step(0.0625f);
    EXPECT_EQ(ToastTexts(toasts), (std::vector<std::string>{"second", "third"}));
    runtime.Step(0.0625f);
    EXPECT_EQ(ToastTexts(toasts), (std::vector<std::string>{"third"}));
    runtime.Step(0.125f);
    EXPECT_TRUE(Toasts(toasts).empty());
}

TEST(Toasts, TheTKeyShowsTheNoConnectionToastOnceForEachPress) {
    EditorFixture editor;
    editor.Build();
    ToastManager& toasts = *editor.parts().toastManager;
    // The key stays down through the four steps that follow, so a toast shown for every frame of a
    // held key would raise the count above one.
    editor.input.KeyDown(Engine::KeyCode::T);
    editor.Step();
    EXPECT_EQ(ToastTexts(toasts), (std::vector<std::string>{"Please check Your Connection"}));
    editor.Step(3);
    EXPECT_EQ(Toasts(toasts).size(), 1u) << "a held key is one press";
    editor.input.KeyUp(Engine::KeyCode::T);
    editor.Call("ToastManager.ShowDataLoading");
    // The connection toast has not run out yet, so the loading toast joins it and does not replace
    // it.
    EXPECT_EQ(ToastTexts(toasts), (std::vector<std::string>{"Please check Your Connection", "Data is Loading..."}));
}

TEST(Toasts, SharingOnTheDesktopSaysTheLinksAreOnTheClipboard) {
    EditorWithSdk app;
    app.Build();
    std::string clipboard;
    // Stands in for the system clipboard: it keeps the text for the check below and returns true
    // to report that the copy worked.
    app.editor.runtime.GetService<Engine::ShareSheet>().SetClipboard([&](const std::string& text) {
        clipboard = text;
        return true;
    });
    app.editor.Call("MenuCanvas.ClickButtonShare");
    app.editor.Step(2);
    // Only the start of the store link is compared, so the test does not depend on the application
    // id that follows it.
    EXPECT_NE(clipboard.find("https://play.google.com/store/apps/details?id="), std::string::npos) << clipboard;
    EXPECT_EQ(ToastTexts(*app.parts().toastManager), (std::vector<std::string>{"Links copied to the clipboard"}));
}

}  // namespace
