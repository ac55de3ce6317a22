// A modal canvas captures the frame: lower canvases get no pointer events, the world's view of
// input reads nothing (also for the rest of a press begun under it), and Escape runs the top-most
// escape action at or above it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EscapeAction.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

struct UiModalLayer : ::testing::Test {
    Runtime runtime;
    Input& input = runtime.GetService<Input>();
    EventSystem& events = runtime.GetService<EventSystem>();
    ScriptedInput source{input};
    std::vector<std::string> log;

    SceneObject& Layer(const std::string& name, int order, bool modal, Rect button) {
        SceneObject& root = runtime.CreateObject(name);
        Canvas& canvas = root.AddComponent<Canvas>();
        canvas.sortingOrder = order;
        canvas.modal = modal;
        SceneObject& object = runtime.CreateObject(name + ".button", &root.transform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.pivot = {0, 0};
        rect.anchoredPosition = button.position();
        rect.sizeDelta = button.size();
        object.AddComponent<Image>();
        object.AddComponent<Button>().onClick.AddListener([this, name] { log.push_back(name); });
        root.AddComponent<EscapeAction>([this, name] { log.push_back("escape " + name); });
        return root;
    }
    void Frame() { runtime.Step(1.0f / 60); }
    void Tap(glm::vec2 at) {
        source.Press(at);
        source.Release();
        Frame();
    }
};

TEST_F(UiModalLayer, CapturesPointerAndKeysForTheWorldAndLowerCanvases) {
    Layer("editor", 0, false, {0, 0, 200, 200});
    SceneObject& dialog = Layer("dialog", 10, true, {500, 500, 50, 50});
    Frame();
    // A press where only the lower canvas has a button: nothing below the layer is hit.
    Tap({100, 100});
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(events.IsPointerOverUIObject({10, 10})) << "the world sees the layer everywhere";
    source.KeyDown(KeyCode::C);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::C)) << "the layer's own widgets hear it";
    EXPECT_FALSE(input.world().GetKeyDown(KeyCode::C));
    source.KeyUp(KeyCode::C);
    Tap({520, 520});
    EXPECT_EQ(log, std::vector<std::string>{"dialog"});

    // A press begun under the layer stays captured after the layer closes, until released.
    source.Press({100, 100});
    Frame();
    dialog.SetActive(false);
    source.Move({120, 100});
    Frame();
    EXPECT_TRUE(input.captured());
    EXPECT_FALSE(input.world().GetMouseButton(0));
    EXPECT_EQ(input.world().GetAxis("Mouse X"), 0.0f);
    source.Release();
    Frame();
    source.Press({100, 100});
    Frame();
    EXPECT_FALSE(input.captured());
    EXPECT_TRUE(input.world().GetMouseButtonDown(0));
}

TEST_F(UiModalLayer, EscapeRunsTheTopMostActionAndIsUsedUp) {
    Layer("editor", 0, false, {0, 0, 10, 10});
    SceneObject& menu = Layer("menu", 10, true, {0, 0, 10, 10});
    SceneObject& tutorial = Layer("tutorial", 11, true, {0, 0, 10, 10});
    Frame();
    auto escape = [&] {
        source.KeyDown(KeyCode::Escape);
        Frame();
        bool world = input.world().GetKey(KeyCode::Escape);
        source.KeyUp(KeyCode::Escape);
        Frame();
        return world;
    };
    EXPECT_FALSE(escape());
    tutorial.SetActive(false);
    EXPECT_FALSE(escape());
    menu.SetActive(false);
    EXPECT_FALSE(escape()) << "the editor's own action, not modal, still runs";
    EXPECT_EQ(log, (std::vector<std::string>{"escape tutorial", "escape menu", "escape editor"}));
    runtime.Find("editor")->GetComponent<EscapeAction>()->SetEnabled(false);
    EXPECT_TRUE(escape()) << "with nothing to close, Escape reaches the world";
}

}  // namespace
}  // namespace Engine
