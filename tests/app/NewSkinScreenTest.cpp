// The new-skin screen: the order of click, close, action and ad gate of each choice, the player-name
// sub-screen with Return and Escape in its field, the body mode's new-skin button and its key,
// the character's new-skin event re-reading the faces, the waiting dialog's cancel, and the skin
// service address reaching the catalogue.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogsFixture.h"
#include "SkinScreensFixture.h"
#include "core/Character.h"
#include "core/RootController.h"
#include "core/RootView.h"
#include "core/SoundController.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Audio.h"
#include "engine/services/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "promo/ads/KorvelAd.h"
#include "screens/MasterCanvas.h"
#include "screens/WaitingCanvas.h"

namespace {

using Main::View::NewCharacterCanvas;

// What happened, in order.
using Events = std::vector<std::string>;

// Sends every click to the event list.
class ClickRecorder : public Engine::AudioOutput {
public:
    // Keeps a reference, so the list must outlive the audio service that owns this recorder.
    explicit ClickRecorder(Events& events) : events(events) {}
    // The clip and the volume are ignored: whatever is played counts as a click.
    void Play(const std::shared_ptr<Engine::AudioClip>&, float) override { events.push_back("click"); }
    std::string_view description() const override { return "recorder"; }

private:
    Events& events;
};

// Notes when its object is shown or hidden.
class ShownProbe : public Engine::Component {
public:
    // Null until Probe() fills it in after AddComponent, so being enabled while it is attached is
    // not noted. An empty string mutes that side of the probe.
    Events* events = nullptr;
    std::string shown, hidden;

protected:
    void OnEnable() override {
        if (events && !shown.empty()) events->push_back(shown);
    }
    void OnDisable() override {
        if (events && !hidden.empty()) events->push_back(hidden);
    }
};

// Outlives the scene, whose probes still note the objects hidden while it is torn down.
struct EventLog {
    Events events;
};

// The order of the bases matters. They are destroyed in reverse, so the scene in
// SkinScreensFixture goes first and its probes can still write to the list in EventLog.
class NewSkinScreenTest : public ::testing::Test, public EventLog, public SkinScreensFixture {
public:
    void SetUp() override {
        UseCatalog(Names(24));
        BuildScene();
        // Eight silent samples are enough, as the recorder notes the call and not the sound.
        parts().controller->sound->clickSound = std::make_shared<Engine::AudioClip>("click", std::vector<int16_t>(8, 0));
        runtime.GetService<Engine::Audio>().SetOutput(std::make_unique<ClickRecorder>(events));
        // An ad orchestrator whose loader overlay tells when a gate is passed.
        Engine::SceneObject& loader = runtime.CreateObject("AdLoader");
        // Switched off before it is handed over, so that passing a gate turns it on and the probe
        // notes "ad".
        loader.SetActive(false);
        Probe(loader, "ad", "");
        runtime.CreateObject("KorvelAd").AddComponent<KorvelSdk::KorvelAd>().adLoader = &loader;
        Probe(screen().gameObject(), "", "close");
        Probe(screen().onlineNameCanvas->gameObject(), "name shown", "name hidden");
        Probe(catalogue().gameObject(), "catalogue shown", "");
        Probe(parts().waitingCanvas->gameObject(), "waiting", "");
        screen().skins.LoadMCPE = [this] { events.push_back("game skin"); };
        screen().skins.LoadSkinGallery = [this] { events.push_back("gallery"); };
        screen().skins.LoadSkinOnine = [this](const std::string& name) { events.push_back("online " + name); };
        screen().skins.LoadRandomSkinOnine = [this] { events.push_back("random"); };
    }
    // Events come from the object changing between active and inactive. Showing something that is
    // already shown adds nothing, so tests must close what they opened before expecting its event
    // again.
    void Probe(Engine::SceneObject& object, std::string shown, std::string hidden) {
        auto& probe = object.AddComponent<ShownProbe>();
        probe.events = &events;
        probe.shown = std::move(shown);
        probe.hidden = std::move(hidden);
    }
    // Clears the list after the step, so what opening the screen caused does not count towards the
    // expected events.
    void OpenScreen() {
        Call("NewCharacterController.OpenNewCharacterView");
        Step();
        events.clear();
    }
    // Reads the object's own flag, not its parents'. A null component counts as not shown.
    bool Shown(const Engine::Component* c) const { return c && c->gameObject().activeSelf(); }

protected:
};

TEST_F(NewSkinScreenTest, EachChoiceClicksClosesActsAndPassesTheAdGateInItsOwnOrder) {
    // fromNameScreen picks the preparation: the name sub-screen with "Notch" typed in, or the
    // new-skin screen freshly opened.
    struct Case {
        const char* operation;
        bool fromNameScreen;
        Events expected;
    };
    // The orders differ on purpose. The gallery choice clicks and closes before it acts, while the
    // random one shows the waiting dialog and starts the load before its click and close. The two
    // cancels end without "ad".
    const Case cases[] = {
        {"NewCharacterCanvas.ClickMCPEButton", false, {"click", "close", "game skin", "ad"}},
        {"NewCharacterCanvas.ClickGalleryButton", false, {"click", "close", "gallery", "ad"}},
        {"NewCharacterCanvas.ClickSearchOnlineButton", false, {"click", "close", "name shown", "ad"}},
        {"NewCharacterCanvas.ClickSearchOnlineConfirm", true, {"waiting", "online Notch", "click", "name hidden", "ad"}},
        {"NewCharacterCanvas.ClickSearchOnlineCancel", true, {"click", "name hidden"}},
        {"NewCharacterCanvas.ClickRandomOnlineButton", false, {"waiting", "random", "click", "close", "ad"}},
        {"NewCharacterCanvas.ClickCatalogButton", false, {"catalogue shown", "click", "close", "ad"}},
        {"NewCharacterCanvas.ClickButtonCancel", false, {"click", "close"}},
    };
    for (const Case& c : cases) {
        if (c.fromNameScreen) {
            Call("NewCharacterCanvas.ClickSearchOnlineButton");
            screen().NameField()->SetText("Notch");
            Step();
            // Drops the click and the "name shown" that getting here produced.
            events.clear();
        } else {
            OpenScreen();
        }
        Call(c.operation);
        // Compared with no step after the call, so the whole sequence, gate included, has to run
        // inside the operation.
        EXPECT_EQ(events, c.expected) << c.operation;
        // Some cases leave the waiting dialog or the catalogue open. Both are closed here so that
        // the next case can see them being shown; whatever this adds to the list is cleared during
        // the next preparation.
        Call("WaitingCanvas.Hide");
        Call("CatalogCanvas.ButtonCancelClicked");
        Step();
    }
}

TEST_F(NewSkinScreenTest, TheDefaultSkinIsOnTheTilesBeforeTheClickAndTheScreenClosesAfterIt) {
    Main::View::Character& character = *parts().character;
    // Read from the freshly built model, before the magenta fill, to serve as the exact colour
    // expected at the end.
    const Engine::Color steve = TileColor("head.front", 3, 3);
    // Another skin on the model first.
    std::fill(character.colorMaps.begin(), character.colorMaps.end(), Engine::Color(1, 0, 1, 1));
    // The fill changes only the character's colour data; the tiles take it over when this event is
    // raised.
    character.skinReloaded.Raise();
    // An assertion and not an expectation, because the later check recognises a new skin by the
    // tile no longer being magenta.
    ASSERT_EQ(TileColor("head.front", 3, 3), Engine::Color(1, 0, 1, 1)) << "the new-skin event re-reads the faces";

    OpenScreen();
    // The click is heard with the new skin already showing and the screen still open.
    struct SteveCheck : Engine::AudioOutput {
        NewSkinScreenTest* test = nullptr;
        void Play(const std::shared_ptr<Engine::AudioClip>&, float) override {
            // Tells only that the magenta is gone. The exact colour is compared once the operation
            // has returned.
            bool newSkin = test->TileColor("head.front", 3, 3) != Engine::Color(1, 0, 1, 1);
            test->events.push_back(std::string("click: ") + (newSkin ? "new skin" : "old skin") +
                                   (test->screen().gameObject().activeSelf() ? ", screen open" : ", screen closed"));
        }
        std::string_view description() const override { return "check"; }
    };
    auto check = std::make_unique<SteveCheck>();
    // Set before the move, since the audio service owns the object from then on.
    check->test = this;
    // Replaces the recorder from SetUp, so a click is now noted with its details, while "close"
    // and "ad" still come from the probes.
    runtime.GetService<Engine::Audio>().SetOutput(std::move(check));
    Call("NewCharacterCanvas.ClickSteveButton");
    EXPECT_EQ(events, (Events{"click: new skin, screen open", "close", "ad"}));
    EXPECT_EQ(TileColor("head.front", 3, 3), steve);
}

TEST_F(NewSkinScreenTest, ReturnInTheNameFieldDownloadsAndEscapeThereLeavesTheSubScreen) {
    Call("NewCharacterCanvas.ClickSearchOnlineButton");
    Step();
    Engine::InputField* field = screen().NameField();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isFocused()) << "the name can be typed at once";
    input.Type("Alex");
    Step();
    // Cleared after the typing, so the events below belong to the Return key alone.
    events.clear();
    input.KeyDown(Engine::KeyCode::Return);
    Step();
    input.KeyUp(Engine::KeyCode::Return);
    Step();
    // The same order as ClickSearchOnlineConfirm gives: the key takes the path of the button.
    EXPECT_EQ(events, (Events{"waiting", "online Alex", "click", "name hidden", "ad"}));
    EXPECT_TRUE(Shown(parts().waitingCanvas));

    // The recorded download never ends, so the dialog is put away by hand before the sub-screen is
    // opened again.
    Call("WaitingCanvas.Hide");
    Call("NewCharacterCanvas.ClickSearchOnlineButton");
    Step();
    events.clear();
    input.KeyDown(Engine::KeyCode::Escape);
    Step();
    input.KeyUp(Engine::KeyCode::Escape);
    Step();
    // Matches ClickSearchOnlineCancel, with no download and no ad gate.
    EXPECT_EQ(events, (Events{"click", "name hidden"}));
    EXPECT_FALSE(parts().masterCanvas->exitPopup->activeSelf()) << "the Escape was the field's";
}

TEST_F(NewSkinScreenTest, TheWaitingDialogCanBeCancelledWithItsControlOrEscapeWithoutAskingToLeave) {
    Main::View::WaitingCanvas& waiting = *parts().waitingCanvas;
    Engine::SceneObject* exitPopup = parts().masterCanvas->exitPopup;

    Call("WaitingCanvas.ShowLoadingSkinOnlineWaiting");
    Step();
    EXPECT_FALSE(waiting.cancelledByUser);
    input.KeyDown(Engine::KeyCode::Escape);
    // Half a second with the key down. If the dialog closed without claiming the press, the same
    // held key would bring up the exit question in a later frame.
    RunFor(0.5f);  // held
    EXPECT_FALSE(Shown(&waiting));
    EXPECT_TRUE(waiting.cancelledByUser);
    EXPECT_FALSE(exitPopup->activeSelf()) << "the press was the dialog's";
    input.KeyUp(Engine::KeyCode::Escape);
    Step();
    // The download's end hides the dialog as usual: nothing comes back.
    Call("WaitingCanvas.Hide");
    Step();
    EXPECT_FALSE(Shown(&waiting));

    Call("WaitingCanvas.ShowLoadingSkinOnlineWaiting");
    Step();
    // The flag is still true from the Escape above, so this shows that opening the dialog resets
    // it.
    EXPECT_FALSE(waiting.cancelledByUser) << "a new wait starts afresh";
    Engine::Button* cancel = ButtonNamed(waiting.gameObject(), "Cancel");
    ASSERT_NE(cancel, nullptr);
    // Goes through the button itself, which also proves that it is connected to the cancel.
    cancel->Click();
    Step();
    EXPECT_FALSE(Shown(&waiting));
    EXPECT_TRUE(waiting.cancelledByUser);

    // With nothing up, Escape held asks whether to leave, as before.
    input.KeyDown(Engine::KeyCode::Escape);
    // Three frames with the key held are enough for the exit question, which gives the earlier
    // checks for its absence their meaning.
    Step(3);
    EXPECT_TRUE(exitPopup->activeSelf());
    input.KeyUp(Engine::KeyCode::Escape);
}

TEST_F(NewSkinScreenTest, EscapeClosesTheNewSkinScreenAndTheCatalogueWithoutAskingToLeave) {
    for (const char* open : {"NewCharacterController.OpenNewCharacterView", "CatalogCanvas.Show"}) {
        Call(open);
        Step();
        input.KeyDown(Engine::KeyCode::Escape);
        // Held well past the three frames that bring up the exit question when nothing is open.
        Step(10);
        input.KeyUp(Engine::KeyCode::Escape);
        Step();
        // Both are checked in each round, so closing one must not bring up the other.
        EXPECT_FALSE(Shown(&screen())) << open;
        EXPECT_FALSE(Shown(&catalogue())) << open;
        EXPECT_FALSE(parts().masterCanvas->exitPopup->activeSelf()) << open;
    }
}

TEST_F(NewSkinScreenTest, TheBodyModeShowsTheNewSkinButtonWhichOpensTheScreenAsShiftNDoes) {
    Main::View::MasterCanvas& main = *parts().masterCanvas;
    ASSERT_NE(main.button_new, nullptr);
    // The scene starts in cape mode, where the cape's own button takes this place.
    EXPECT_FALSE(main.button_new->activeSelf());
    EXPECT_TRUE(main.button_new_for_cape->activeSelf());
    Call("MasterCanvas.ClickButtonBody");
    EXPECT_TRUE(main.button_new->activeSelf());
    EXPECT_FALSE(main.button_new_for_cape->activeSelf());

    // Clicked as a widget and not called by name, so that its connection to the screen is tested
    // too.
    main.button_new->GetComponent<Engine::Button>()->Click();
    Step();
    EXPECT_TRUE(Shown(&screen()));
    EXPECT_FALSE(parts().controller->AllowAction()) << "the tools wait while the screen is open";
    // Closed again, or the check after the shortcut would pass on the screen left open here.
    Call("NewCharacterCanvas.ClickButtonCancel");
    Step();

    input.KeyDown(Engine::KeyCode::LeftShift);
    input.KeyDown(Engine::KeyCode::N);
    Step();
    // N is released before Shift, so it is never down on its own and cannot count as the plain N
    // shortcut.
    input.KeyUp(Engine::KeyCode::N);
    input.KeyUp(Engine::KeyCode::LeftShift);
    Step();
    EXPECT_TRUE(Shown(&screen()));
    EXPECT_FALSE(main.capePickFromGalleryPopup->activeSelf()) << "Shift+N is not N";
}

// Builds its own fixture instead of using NewSkinScreenTest, whose SetUp replaces the skin loaders
// and would make the wiring checks below pass by themselves.
TEST(NewSkinScene, TheSkinServiceAddressAndTheCharacterAreWiredToTheScreens) {
    SkinScreensFixture editor;
    editor.BuildScene("http://127.0.0.1:9/skins/", false);
    EXPECT_EQ(editor.catalogue().skinUrl, "http://127.0.0.1:9/skins/");
    EXPECT_EQ(editor.parts().view->newCharacter, &editor.screen());
    EXPECT_NE(editor.parts().controller->newCharacter, nullptr);
    EXPECT_EQ(editor.parts().controller->newCharacterObject, &editor.screen().gameObject());
    // Each conversion to bool tells whether a function has been assigned; none of them is called.
    for (bool wired : {bool(editor.screen().skins.LoadMCPE), bool(editor.screen().skins.LoadSkinGallery),
                       bool(editor.screen().skins.LoadSkinOnine), bool(editor.screen().skins.LoadRandomSkinOnine),
                       bool(editor.catalogue().skins.LoadSkin)}) {
        EXPECT_TRUE(wired);
    }
    // The screen is built hidden; it finds the character's faces without having been shown.
    editor.screen().ReloadBodyPartsData();
    // Filled in by the reload just above, which must work on a screen that was never active.
    EXPECT_EQ(editor.screen().character, editor.parts().character);
    EXPECT_EQ(editor.screen().bodyParts.size(), editor.parts().character->bodyParts.size());
}

}  // namespace
