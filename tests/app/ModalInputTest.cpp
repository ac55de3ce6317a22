// Full-screen ads, dialogs and pickers take every pointer and key event while they are up, and
// Escape closes the top-most of them before it asks to leave.

#include <string>

#include "EditorFixture.h"
#include "core/CameraController.h"
#include "core/RootController.h"
#include "engine/sandbox/AdSandbox.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/ColorOptionCanvas.h"
#include "screens/MasterCanvas.h"
#include "screens/MenuCanvas.h"
#include "screens/RatingController.h"

namespace {

using Engine::KeyCode;

constexpr glm::vec2 kBackdrop{1260.0f, 20.0f};  // neither a tile nor a widget of the main screen

// Looks at the whole hierarchy, so a panel under a hidden parent counts as not shown; null counts
// the same.
bool Shown(const Engine::SceneObject* object) { return object && object->ActiveInHierarchy(); }

float Yaw(EditorFixture& editor) { return editor.parts().camera->x; }

// The move is made in two halves, so the pointer passes through a point in between: a drag of -60
// goes by way of -30.
void Drag(EditorFixture& editor, glm::vec2 from, glm::vec2 by) {
    editor.Press(from);
    editor.MoveTo(from + by * 0.5f);
    editor.MoveTo(from + by);
    editor.Release();
}

// A tap: one frame with the key down and one after it is up. Tests that need a held key drive the
// input themselves.
void Key(EditorFixture& editor, KeyCode key) {
    editor.input.KeyDown(key);
    editor.Step();
    editor.input.KeyUp(key);
    editor.Step();
}

// An editor that is ready to paint: the colour is known and the pencil is chosen, so a stroke that
// gets through shows on the tile. The accessors look the parts up again at each call and own
// nothing.
struct Editor : EditorFixture {
    Editor() {
        Build();
        Call("ColorController.SetColor", std::string("123456"));
        Call("MasterCanvas.ClickButtonPencil");
    }
    Main::View::MasterCanvas& screen() { return *parts().masterCanvas; }
    Engine::SceneObject* colourChooser() { return &parts().colorOptionCanvas->gameObject(); }
    Engine::SceneObject* menu() { return &parts().menuCanvas->gameObject(); }
    Engine::SceneObject* tutorial() { return parts().menuCanvas->tutorialPanel; }
    Engine::SceneObject* exitQuestion() { return screen().exitPopup; }
};

}  // namespace

// What a layer must hold back: a drag on the backdrop turns the camera, C opens the colour chooser
// (strokes under dialogs are the dialog tests'). Each is tried with the layer up (nothing moves) and after it closed (it acts,
// so the test sees the difference).
TEST(ModalInput, NothingBehindAFullScreenAdOrADialogMovesOrHearsAKey) {
    // A layer is a way to open it and a way to close it; the loop runs the same drag and key
    // against each. An ASSERT inside one of these lambdas ends that lambda, not the test.
    struct Layer {
        const char* name;
        std::function<void(Editor&)> open;
        std::function<void(Editor&)> close;
    };
    const Layer layers[] = {
        {"interstitial ad",
         [](Editor& e) {
             Engine::Sandbox::ShownAd ad;
             ad.format = Engine::Sandbox::AdFormat::Interstitial;
             ASSERT_TRUE(e.runtime.GetService<Engine::Sandbox::AdSandbox>().PresentFullScreen(ad, {}));
             e.Step();
         },
         [](Editor& e) {
             e.runtime.GetService<Engine::Sandbox::AdSandbox>().Close();
             e.Step(2);
         }},
        {"app-open ad",
         [](Editor& e) {
             Engine::Sandbox::ShownAd ad;
             ad.format = Engine::Sandbox::AdFormat::AppOpen;
             ASSERT_TRUE(e.runtime.GetService<Engine::Sandbox::AdSandbox>().PresentFullScreen(ad, {}));
             e.Step();
         },
         [](Editor& e) {
             e.runtime.GetService<Engine::Sandbox::AdSandbox>().Close();
             e.Step(2);
         }},
        {"menu", [](Editor& e) { e.Call("MasterCanvas.ClickButtonMenu"); e.Step(); },
         [](Editor& e) { e.Call("MenuCanvas.ClickButtonCancel"); e.Step(); }},
        {"new design pop-up", [](Editor& e) { e.screen().capePickFromGalleryPopup->SetActive(true); e.Step(); },
         [](Editor& e) { e.screen().capePickFromGalleryPopup->SetActive(false); e.Step(); }},
    };
    for (const Layer& layer : layers) {
        SCOPED_TRACE(layer.name);
        // A new editor for each layer, because every round ends with the camera turned and the
        // colour chooser open.
        Editor editor;
        layer.open(editor);
        // Read after the layer is open, so the two later comparisons measure the drags and nothing
        // that happened while opening it.
        const float yaw = Yaw(editor);
        Drag(editor, kBackdrop, {-60.0f, 0.0f});
        EXPECT_NEAR(Yaw(editor), yaw, 1e-4f) << "a drag on the dimmed backdrop turned the camera";
        Key(editor, KeyCode::C);
        EXPECT_FALSE(Shown(editor.colourChooser())) << "C reached the editor behind the layer";

        layer.close(editor);
        // The same drag from the same point, so the closed layer is the difference. The limit of 1
        // is far above the 1e-4 allowed before and does not depend on the exact turning speed.
        Drag(editor, kBackdrop, {-60.0f, 0.0f});
        EXPECT_GT(std::abs(Yaw(editor) - yaw), 1.0f) << "with the layer closed the drag turns";
        Key(editor, KeyCode::C);
        EXPECT_TRUE(Shown(editor.colourChooser()));
    }
}

// A press that began on a layer stays the layer's even when the layer goes away under it.
TEST(ModalInput, APressBegunOnALayerDoesNotPaintWhenTheLayerCloses) {
    Editor editor;
    // The same colour that the Editor constructor sets as "123456", with full alpha.
    const Engine::Color paint = Engine::Color::FromColor32({0x12, 0x34, 0x56, 0xFF});
    editor.screen().capePickFromGalleryPopup->SetActive(true);
    editor.Step();
    // The point lies over a tile of the cape, but the pop-up is up and takes the press.
    editor.Press(editor.ScreenPoint("cape.front", 4, 4));
    editor.screen().capePickFromGalleryPopup->SetActive(false);
    // The button is still down over the tile for these three frames, so painting would have had
    // time to start.
    editor.Step(3);
    EXPECT_FALSE(editor.TileColor("cape.front", 4, 4) == paint);
    editor.Release();
    // The counter-check: a new stroke on the same tile does paint, so the tile was left alone
    // because of where the first press began.
    editor.Stroke("cape.front", {{4, 4}});
    EXPECT_TRUE(editor.TileColor("cape.front", 4, 4) == paint);
}

TEST(ModalInput, EscapeClosesTheTopPanelFirstThenAsksToLeaveWhereItMeansStay) {
    Editor editor;
    // The colour chooser.
    Key(editor, KeyCode::C);
    ASSERT_TRUE(Shown(editor.colourChooser()));
    Key(editor, KeyCode::Escape);
    EXPECT_FALSE(Shown(editor.colourChooser()));
    EXPECT_FALSE(Shown(editor.exitQuestion())) << "Escape over the colour chooser asked to leave";

    // The menu and the tutorial over it: the tutorial goes first.
    editor.Call("MasterCanvas.ClickButtonMenu");
    editor.Call("MenuCanvas.ClickButtonTutorial");
    editor.Step();
    ASSERT_TRUE(Shown(editor.tutorial()));
    Key(editor, KeyCode::Escape);
    EXPECT_FALSE(Shown(editor.tutorial()));
    EXPECT_FALSE(Shown(editor.exitQuestion()));
    // Closing the tutorial may leave the menu up or not, and both are accepted. The second Escape
    // is sent only when the menu is there to take it; with nothing open it would be meant for the
    // exit question.
    if (Shown(editor.menu())) {
        Key(editor, KeyCode::Escape);
        EXPECT_FALSE(Shown(editor.menu()));
        EXPECT_FALSE(Shown(editor.exitQuestion()));
    }

    // Nothing open: holding Escape asks to leave; Escape there means Stay.
    editor.input.KeyDown(KeyCode::Escape);
    editor.Step(3);
    EXPECT_TRUE(Shown(editor.exitQuestion()));
    editor.input.KeyUp(KeyCode::Escape);
    editor.Step();
    EXPECT_TRUE(Shown(editor.exitQuestion())) << "the question stays until it is answered";
    // A second, separate press. It must be used up by the answer, and the three frames after it
    // make sure that the same press does not open the question once more.
    Key(editor, KeyCode::Escape);
    EXPECT_FALSE(Shown(editor.exitQuestion()));
    editor.Step(3);
    EXPECT_FALSE(Shown(editor.exitQuestion())) << "the Escape that answered Stay asked again";
}

TEST(ModalInput, TheExitQuestionHighlightsStayAndReturnPressesIt) {
    Editor editor;
    editor.screen().exitPopup->SetActive(true);
    editor.Step();
    // Both start as the same default colour, so if neither button image is found the inequality
    // check below fails instead of passing unnoticed.
    Engine::Color stay{}, leave{};
    for (auto* image : editor.runtime.FindObjectsOfType<Engine::Image>(true)) {
        const std::string& name = image->gameObject().name;
        if (name == "buttonExitNo") stay = image->color;
        if (name == "buttonExitYes") leave = image->color;
    }
    EXPECT_FALSE(stay == leave);
    // The blue part is compared, not an exact colour, so the theme may shift as long as Stay
    // remains the bluer of the two.
    EXPECT_GT(stay.b, leave.b) << "Stay wears the accent colour";
    Key(editor, KeyCode::Return);
    EXPECT_FALSE(Shown(editor.exitQuestion())) << "Return pressed Stay";
}

TEST(ModalInput, TheSavedPopUpAndTheRatingPromptAnswerEscapeAndReturnTopMostFirst) {
    Editor editor;
    auto& rating = *editor.parts().ratingController;
    Engine::SceneObject* saved = rating.succesfullPooup;
    Engine::SceneObject* prompt = &rating.rateCanvas->gameObject();
    // The prompt opens first and the saved pop-up over it, so there are two layers that could both
    // answer the same key.
    rating.ShowRateCanvas();
    saved->SetActive(true);
    editor.Step();
    // One tap must close one layer. The prompt still being up shows that the key was not passed on
    // after the top layer had used it.
    Key(editor, KeyCode::Return);
    EXPECT_FALSE(Shown(saved)) << "Return pressed OK";
    EXPECT_TRUE(Shown(prompt)) << "the same Return reached the prompt under it";
    // Now the prompt is the top layer and Escape goes to it.
    Key(editor, KeyCode::Escape);
    EXPECT_FALSE(Shown(prompt)) << "Escape answered Later";
    // Shown again on its own, because the first round closed it with Return and Escape has to be
    // tried on it too.
    saved->SetActive(true);
    editor.Step();
    Key(editor, KeyCode::Escape);
    EXPECT_FALSE(Shown(saved));
}
