/*
 * Checks when a tooltip appears and goes away, using a button with a text label on top and the
 * Tooltip on the button itself. The fixture builds that scene, scripted input moves and presses
 * the pointer, and stepped frames let the delay pass. What is on display is read from the
 * TooltipLayer service as plain text, empty when nothing is shown.
 */
#include "engine/ui/TooltipLayer.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tooltip.h"

namespace Engine {
namespace {

struct Tooltips : ::testing::Test {
    Runtime runtime;
    Input& input = runtime.GetService<Input>();
    // Built from input, which comes from runtime, so these three members have to stay in this
    // order.
    ScriptedInput source{input};
    int clicks = 0;

    Tooltips() {
        auto& canvas = runtime.CreateObject("canvas").AddComponent<Canvas>();
        SceneObject& object = runtime.CreateObject("button", &canvas.transform());
        auto& rect = object.AddComponent<RectTransform>();
        // Zero anchors and pivot make anchoredPosition the corner: the button spans 100 to 160 on
        // both axes, with {130, 130} at its centre.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.pivot = {0, 0};
        rect.anchoredPosition = {100, 100};
        rect.sizeDelta = {60, 60};
        object.AddComponent<Image>();
        object.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
        // The label is what the pointer is over; the tooltip sits on the button.
        SceneObject& label = runtime.CreateObject("label", &object.transform());
        label.AddComponent<RectTransform>().FillParent();
        label.AddComponent<Text>("P");
        object.AddComponent<Tooltip>("Pencil (P)");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step(1.0f / 60);
    }
    std::string Shown() { return runtime.GetService<TooltipLayer>().shownText(); }
};

TEST_F(Tooltips, ShowAfterTheDelayAndHideOnPressOrLeaving) {
    source.Move({130, 130});
    // Stops three frames short of the delay; the six frames that follow end three past it, so
    // small rounding in the frame times cannot decide the result.
    Frames(int(TooltipLayer::kDelaySeconds * 60) - 3);
    EXPECT_EQ(Shown(), "");
    Frames(6);
    EXPECT_EQ(Shown(), "Pencil (P)");

    // The button keeps its clicks.
    source.Press({130, 130});
    Frames(1);
    EXPECT_EQ(Shown(), "");
    source.Release();
    Frames(1);
    EXPECT_EQ(clicks, 1);

    // The pointer has not moved since the release, so resting there brings the tooltip back once
    // the delay has passed again.
    Frames(40);
    EXPECT_EQ(Shown(), "Pencil (P)");
    source.Move({400, 400});
    Frames(1);
    EXPECT_EQ(Shown(), "");
}

}  // namespace
}  // namespace Engine
