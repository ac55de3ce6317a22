/*
 * Checks how pointer input travels through the UI: from scripted presses and moves, through the
 * EventSystem's raycast over the canvases, to the buttons, toggles and drag handlers that react.
 * The fixture supplies the runtime, the input and builders for simple widgets. Tests queue input
 * and then step a frame, and the outcome is read from click counters, recorded calls or the
 * widgets' state. Many are tables of cases run on one scene, so each case has to leave or restore
 * a known state for the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Image.h"

namespace Engine {
namespace {

struct UiEvents : ::testing::Test {
    // Declared first because input and events are references to its services and source is built
    // on input; members are initialised in this order and destroyed in reverse.
    Runtime runtime;
    Input& input = runtime.GetService<Input>();
    EventSystem& events = runtime.GetService<EventSystem>();
    ScriptedInput source{input};

    // Input given to source is acted on when a frame is stepped, so what is queued between two
    // calls arrives within the same frame.
    void Frame() { runtime.Step(1.0f / 60); }

    Canvas& AddCanvas(int sortingOrder = 0) {
        auto& canvas = runtime.CreateObject("canvas").AddComponent<Canvas>();
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }

    // A widget at a screen rectangle (the canvases here are unscaled), with an image to hit.
    SceneObject& AddWidget(Transform& parent, Rect at, const std::string& name = "widget") {
        SceneObject& object = runtime.CreateObject(name, &parent);
        auto& rect = object.AddComponent<RectTransform>();
        // With anchors and pivot at zero the rectangle's position is its corner, measured from the
        // parent's. Under a widget that is itself offset, the rectangle is therefore relative to
        // that widget and not to the screen.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.pivot = {0, 0};
        rect.anchoredPosition = at.position();
        rect.sizeDelta = at.size();
        object.AddComponent<Image>();
        return object;
    }

    Button& AddButton(Transform& parent, Rect at, int& clicks, const std::string& name = "button") {
        auto& button = AddWidget(parent, at, name).AddComponent<Button>();
        // The counter is captured by reference, so it has to live for as long as the button can be
        // clicked.
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }
};

// The area spans x 100 to 300 and y 100 to 150. The first point lies inside it, the second beyond
// it on both axes.
constexpr Rect kButtonArea{100, 100, 200, 50};
constexpr glm::vec2 kOnButton{150, 120};
constexpr glm::vec2 kOffButton{600, 400};

TEST_F(UiEvents, ButtonClicksOnlyForAPressAndReleaseOnIt) {
    // Frame is a step like the others, so a case decides which inputs share a frame: a press and
    // release with no Frame between them must still give a click.
    enum class Op { Press, Move, Release, Cancel, Frame, Disable, Enable };
    struct Step {
        Op op;
        glm::vec2 at{0.0f};
    };
    // Most of the cases turn on where the press began. Leaving and coming back keeps it alive,
    // while a press begun elsewhere, or while the button was disabled, never becomes a click even
    // if the release is on the enabled button.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int clicks;
    } cases[] = {
        {"press and release on it", {{Op::Press, kOnButton}, {Op::Frame}, {Op::Release}, {Op::Frame}}, 1},
        {"both in one frame", {{Op::Press, kOnButton}, {Op::Release}, {Op::Frame}}, 1},
        {"released elsewhere",
         {{Op::Press, kOnButton}, {Op::Frame}, {Op::Move, kOffButton}, {Op::Frame}, {Op::Release}, {Op::Frame}},
         0},
        {"pressed elsewhere",
         {{Op::Press, kOffButton}, {Op::Frame}, {Op::Move, kOnButton}, {Op::Frame}, {Op::Release}, {Op::Frame}},
         0},
        {"out and back in",
         {{Op::Press, kOnButton},
          {Op::Frame},
          {Op::Move, kOffButton},
          {Op::Frame},
          {Op::Move, kOnButton + glm::vec2(20, 0)},
          {Op::Frame},
          {Op::Release},
          {Op::Frame}},
         1},
        {"disabled", {{Op::Disable}, {Op::Press, kOnButton}, {Op::Frame}, {Op::Release}, {Op::Frame}}, 0},
        {"enabled only after the press",
         {{Op::Disable}, {Op::Press, kOnButton}, {Op::Frame}, {Op::Enable}, {Op::Release}, {Op::Frame}},
         0},
        {"disabled mid-press", {{Op::Press, kOnButton}, {Op::Frame}, {Op::Disable}, {Op::Release}, {Op::Frame}}, 0},
        {"cancelled", {{Op::Press, kOnButton}, {Op::Frame}, {Op::Cancel}, {Op::Frame}}, 0},
        {"two taps",
         {{Op::Press, kOnButton}, {Op::Release}, {Op::Frame}, {Op::Press, kOnButton}, {Op::Release}, {Op::Frame}},
         2},
    };
    Canvas& canvas = AddCanvas();
    int clicks = 0;
    Button& button = AddButton(canvas.transform(), kButtonArea, clicks);
    for (const Case& c : cases) {
        clicks = 0;
        // One button serves all cases, and some leave it disabled.
        button.SetInteractable(true);
        for (const Step& step : c.steps) {
            switch (step.op) {
                case Op::Press:
                    source.Press(step.at);
                    break;
                case Op::Move:
                    source.Move(step.at);
                    break;
                case Op::Release:
                    source.Release();
                    break;
                case Op::Cancel:
                    source.Cancel();
                    break;
                case Op::Frame:
                    Frame();
                    break;
                case Op::Disable:
                    button.SetInteractable(false);
                    break;
                case Op::Enable:
                    button.SetInteractable(true);
                    break;
            }
        }
        // Idle frames after each case give a late or repeated click the chance to show up in the
        // count.
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(clicks, c.clicks) << c.name;
        // A press still held here would leak into the next case, so the event system must have let
        // go however the case ended, cancel and disable included.
        EXPECT_EQ(events.pressed(), nullptr) << c.name;
    }
}

TEST_F(UiEvents, TopMostCanvasWinsTheClick) {
    struct Case {
        int first, second;
        bool secondWins;
    } cases[] = {{0, 1, true}, {1, 0, false}, {0, 0, true}, {5, -3, false}};
    for (const Case& c : cases) {
        int firstClicks = 0, secondClicks = 0;
        Canvas& first = AddCanvas(c.first);
        Canvas& second = AddCanvas(c.second);
        Button& a = AddButton(first.transform(), kButtonArea, firstClicks);
        Button& b = AddButton(second.transform(), kButtonArea, secondClicks);
        // Hits come front to back, so the first entry is the graphic that gets the press. Both
        // buttons fill the same area, hence two hits.
        std::vector<Graphic*> hits = events.RaycastAll(kOnButton);
        ASSERT_EQ(hits.size(), 2u);
        EXPECT_EQ(hits[0], c.secondWins ? b.targetGraphic.get() : a.targetGraphic.get());
        source.Press(kOnButton);
        source.Release();
        Frame();
        EXPECT_EQ(secondClicks, c.secondWins ? 1 : 0) << c.first << " vs " << c.second;
        EXPECT_EQ(firstClicks, c.secondWins ? 0 : 1) << c.first << " vs " << c.second;
        // Both canvases must be gone before the next case, or its raycast would find more than two
        // graphics. The frame after lets the removal take effect.
        runtime.Destroy(first.gameObject());
        runtime.Destroy(second.gameObject());
        Frame();
    }
}

TEST_F(UiEvents, LaterSiblingsAreOnTopAndLabelsPassClicksToTheirButton) {
    Canvas& canvas = AddCanvas();
    int clicks = 0;
    Button& button = AddButton(canvas.transform(), kButtonArea, clicks);
    SceneObject& label = runtime.CreateObject("label", &button.transform());
    label.AddComponent<RectTransform>().FillParent();
    Text& text = label.AddComponent<Text>("OK");

    std::vector<Graphic*> hits = events.RaycastAll(kOnButton);
    ASSERT_EQ(hits.size(), 2u);
    // A child is drawn over its parent, so the label is hit before the button's own image.
    EXPECT_EQ(hits[0], &text);
    // The press lands on the text, which does not handle it, and is passed up the hierarchy to the
    // button.
    source.Press(kOnButton);
    source.Release();
    Frame();
    EXPECT_EQ(clicks, 1);

    // A panel drawn after the button covers it and swallows the press.
    SceneObject& cover = AddWidget(canvas.transform(), {0, 0, 400, 400}, "cover");
    // The cover is a sibling of the button and not its parent, so a press on it does not reach the
    // button: the count stays at one although the point is still inside the button's area.
    source.Press(kOnButton);
    source.Release();
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events.RaycastAll(kOnButton).front(), cover.GetComponent<Image>());

    // Draw order runs back to front, the reverse of RaycastAll: button image, its label, then the
    // cover that comes later among the siblings.
    const auto& drawn = events.GraphicsInDrawOrder();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].graphic, button.targetGraphic.get());
    EXPECT_EQ(drawn[1].graphic, &text);
    EXPECT_EQ(drawn[2].graphic, cover.GetComponent<Image>());
    // The label fills its parent, so on an unscaled canvas its screen rectangle equals the
    // button's.
    EXPECT_EQ(drawn[1].screenRect, kButtonArea);
}

TEST_F(UiEvents, PointerIsOverUiOnlyOverVisibleTargets) {
    // Each value switches off one thing on the path from canvas to graphic, and any one of them is
    // enough to make the point count as empty.
    enum class Hide { Nothing, Object, Parent, NoRaycast, Graphic, Canvas };
    struct Case {
        const char* name;
        glm::vec2 pointer;
        Hide hide;
        bool over;
    } cases[] = {
        {"visible widget", kOnButton, Hide::Nothing, true},
        {"empty space", kOffButton, Hide::Nothing, false},
        {"hidden widget", kOnButton, Hide::Object, false},
        {"hidden parent", kOnButton, Hide::Parent, false},
        {"raycast target off", kOnButton, Hide::NoRaycast, false},
        {"graphic disabled", kOnButton, Hide::Graphic, false},
        {"canvas disabled", kOnButton, Hide::Canvas, false},
    };
    Canvas& canvas = AddCanvas();
    SceneObject& group = runtime.CreateObject("group", &canvas.transform());
    SceneObject& widget = AddWidget(group.transform(), kButtonArea);
    auto& image = *widget.GetComponent<Image>();
    for (const Case& c : cases) {
        // All five switches are written for each case, so whatever the previous case hid is shown
        // again.
        widget.SetActive(c.hide != Hide::Object);
        group.SetActive(c.hide != Hide::Parent);
        image.raycastTarget = c.hide != Hide::NoRaycast;
        image.SetEnabled(c.hide != Hide::Graphic);
        canvas.SetEnabled(c.hide != Hide::Canvas);
        source.Move(c.pointer);
        Frame();
        EXPECT_EQ(events.IsPointerOverUIObject(), c.over) << c.name;
        // The direct raycast has to agree with the pointer check: one hit when over the widget,
        // and none when it is hidden or missed.
        EXPECT_EQ(events.RaycastAll(c.pointer).size(), c.over ? 1u : 0u) << c.name;
    }
}

TEST_F(UiEvents, StateTintFollowsHoverPressAndDisable) {
    Canvas& canvas = AddCanvas();
    int clicks = 0;
    Button& button = AddButton(canvas.transform(), kButtonArea, clicks);
    Graphic& graphic = *button.targetGraphic;
    // The steps build on one another. Release gives Highlighted and not Normal because the pointer
    // is still on the button, and Disabled then wins although it has not moved away.
    struct Step {
        std::function<void()> act;
        Selectable::State state;
        Color tint;
    } steps[] = {
        {[&] { source.Move(kOffButton); }, Selectable::State::Normal, button.colors.normalColor},
        {[&] { source.Move(kOnButton); }, Selectable::State::Highlighted, button.colors.highlightedColor},
        {[&] { source.Press(kOnButton); }, Selectable::State::Pressed, button.colors.pressedColor},
        {[&] { source.Release(); }, Selectable::State::Highlighted, button.colors.highlightedColor},
        {[&] { button.SetInteractable(false); }, Selectable::State::Disabled, button.colors.disabledColor},
    };
    for (const Step& step : steps) {
        step.act();
        Frame();
        EXPECT_EQ(button.currentState(), step.state);
        // The tint is read from the target graphic itself, so a state change that never reached
        // the picture would fail here.
        EXPECT_EQ(graphic.tint, step.tint);
    }
}

// Records what a drag-driven widget (a colour area) receives.
class DragRecorder : public Component, public PointerHandler {
public:
    std::vector<std::string> calls;
    // Filled only by OnDrag, one entry in each per call, so their length is the number of drag
    // events.
    std::vector<glm::vec2> positions, deltas;

    void OnPointerDown(const PointerEventData&) override { calls.push_back("down"); }
    void OnBeginDrag(const PointerEventData&) override { calls.push_back("begin"); }
    void OnDrag(const PointerEventData& data) override {
        calls.push_back("drag");
        positions.push_back(data.position);
        deltas.push_back(data.delta);
    }
    void OnEndDrag(const PointerEventData&) override { calls.push_back("end"); }
    void OnPointerUp(const PointerEventData&) override { calls.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { calls.push_back("click"); }
};

TEST_F(UiEvents, DragsGoToThePressedHandlerWithPositionAndDelta) {
    Canvas& canvas = AddCanvas();
    auto& area = AddWidget(canvas.transform(), kButtonArea).AddComponent<DragRecorder>();
    source.Press({110, 110});
    Frame();
    // This first move yields both begin and drag in one frame, and its delta counts from the press
    // point: {120, 115} - {110, 110} = {10, 5}.
    source.Move({120, 115});
    Frame();
    source.Move({700, 115});  // off the widget: still its drag
    Frame();
    source.Release();
    Frame();
    // The order matters to handlers: up comes before end, and this drag, released off the widget,
    // gives no click.
    EXPECT_EQ(area.calls, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
    EXPECT_EQ(area.positions, (std::vector<glm::vec2>{{120, 115}, {700, 115}}));
    // The second delta is measured from the previous position and not from the press: 700 - 120 =
    // 580.
    EXPECT_EQ(area.deltas, (std::vector<glm::vec2>{{10, 5}, {580, 0}}));
}

TEST_F(UiEvents, TogglesFlipAndAGroupKeepsOneOn) {
    Canvas& canvas = AddCanvas();
    auto& group = runtime.CreateObject("tools", &canvas.transform()).AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    // One list per toggle, sized up front because the listeners below write into it by index.
    std::vector<std::vector<bool>> changes(3);
    for (int i = 0; i < 3; ++i) {
        SceneObject& object = AddWidget(canvas.transform(), {float(100 * i), 0, 80, 80});
        SceneObject& mark = AddWidget(object.transform(), {0, 0, 10, 10}, "check");
        auto& toggle = object.AddComponent<Toggle>();
        // The mark is the graphic that the toggle shows while on and hides while off; the widget's
        // own image stays visible and takes the tap.
        toggle.graphic = mark.GetComponent<Image>();
        toggle.SetGroup(&group);
        // The index is captured by value, since the loop variable changes and is gone by the time
        // the listener runs.
        toggle.onValueChanged.AddListener([&changes, i](bool on) { changes[size_t(i)].push_back(on); });
        toggles.push_back(&toggle);
    }
    Frame();  // the group starts with none on and turns the first on
    // Besides returning the on flags, this checks on each call that every mark agrees with its
    // toggle.
    auto state = [&] {
        std::vector<bool> on;
        for (Toggle* t : toggles) {
            on.push_back(t->isOn());
            EXPECT_EQ(t->graphic->enabled(), t->isOn());
        }
        return on;
    };
    EXPECT_EQ(state(), (std::vector<bool>{true, false, false}));

    struct Tap {
        // The second tap on toggle 2 changes nothing: while allowSwitchOff is false, the toggle
        // that is on cannot be tapped off. Only turning another on moves the choice.
        int toggle;
        std::vector<bool> after;
    } taps[] = {{2, {false, false, true}}, {2, {false, false, true}}, {1, {false, true, false}}};
    for (const Tap& tap : taps) {
        // Toggles are 80 wide and 100 apart, so adding 40 hits the centre: toggle 2 is tapped at x
        // = 240.
        source.Press({float(100 * tap.toggle) + 40, 40});
        source.Release();
        Frame();
        EXPECT_EQ(state(), tap.after) << "tap on " << tap.toggle;
    }
    // Toggle 0 was turned on by the group in the first frame and off by the tap on 2, and both
    // changes were reported.
    EXPECT_EQ(changes[0], (std::vector<bool>{true, false}));
    // Only two entries in spite of two taps on it: the repeated tap raised no event, and the false
    // came from the tap on toggle 1.
    EXPECT_EQ(changes[2], (std::vector<bool>{true, false}));

    // Toggle 1 is on at this point, and x = 140 is its centre. With the flag set, the same kind of
    // tap that was ignored before now leaves the group with none on.
    group.allowSwitchOff = true;
    source.Press({140, 40});
    source.Release();
    Frame();
    EXPECT_EQ(state(), (std::vector<bool>{false, false, false}));
}

TEST_F(UiEvents, BoundButtonsCallTheirNamedOperationAndLogFailures) {
    struct Tools : Component {
        std::vector<int> modes;
        void NewSetup(int mode) { modes.push_back(mode); }
    };
    auto& registry = runtime.GetService<OperationRegistry>();
    Canvas& canvas = AddCanvas();
    auto& bound = AddWidget(canvas.transform(), kButtonArea, "new").AddComponent<Button>();
    // Nothing is registered under this name yet. The binding therefore has to look the operation
    // up when the button is clicked and not when it is bound.
    BindOperation(bound, registry, "Cape.NewSetup", 3);
    auto& broken = AddWidget(canvas.transform(), {400, 100, 100, 50}, "broken").AddComponent<Button>();
    // A name that is never registered, differing from the real one in its last letters. Binding it
    // is accepted, and the failure is expected only on the click.
    BindOperation(broken, registry, "Cape.NewSetpu", 3);
    // The owner of the operation comes to life after the binding, as scene builders do it.
    auto& tools = runtime.CreateObject("cape").AddComponent<Tools>();
    ASSERT_TRUE(registry.Register("Cape.NewSetup", tools, &Tools::NewSetup));

    // Opened before the clicks, so the error they cause is caught for the check at the end.
    Log::Capture log;
    // The second point lies inside the broken button, which spans x 400 to 500 and y 100 to 150.
    for (glm::vec2 at : {kOnButton, glm::vec2(420, 120)}) {
        source.Press(at);
        source.Release();
        Frame();
    }
    // A single 3 shows that the bound argument reached the method once, and that the broken button
    // did not call it.
    EXPECT_EQ(tools.modes, std::vector<int>{3});
    // The message names both the button's object and the operation asked for, which is what lets a
    // wrong binding be found in a scene.
    EXPECT_TRUE(log.Contains(Log::Level::Error, "button broken: unknown operation: Cape.NewSetpu"));
}

}  // namespace
}  // namespace Engine
