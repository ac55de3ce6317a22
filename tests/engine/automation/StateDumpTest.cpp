/*
 * Builds small scenes and checks the JSON that CollectState makes of a runtime and an optional
 * settings store. The first test mixes visible, disabled, inactive and nested canvases and
 * compares the whole object, so an extra or missing key fails it too. The second looks at the
 * settings and at the choice of camera.
 */
#include "engine/automation/StateDump.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

struct StateDump : ::testing::Test {
    Runtime runtime;

    // Without a parent the canvas is a root and can become a screen of its own; with one it is
    // nested.
    Canvas& AddCanvas(const std::string& name, int sortingOrder, Transform* parent = nullptr) {
        auto& canvas = runtime.CreateObject(name, parent).AddComponent<Canvas>();
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }
    Text& AddText(Transform& parent, const std::string& content) {
        return runtime.CreateObject("text", &parent).AddComponent<Text>(content);
    }
};

TEST_F(StateDump, ListsVisibleScreensInDrawOrderWithTheirTexts) {
    Canvas& editor = AddCanvas("Editor", 0);
    AddText(editor.transform(), "Pencil");
    Text& hiddenText = AddText(editor.transform(), "disabled text");
    hiddenText.SetEnabled(false);
    SceneObject& panel = runtime.CreateObject("panel", &editor.transform());
    AddText(panel.transform(), "Colours");
    // "Small" is a child of the "Size" text, so it shows that texts below another text are found,
    // parent first.
    AddText(AddText(panel.transform(), "Size").transform(), "Small");
    // This deactivates the text's own object, not "closed" around it.
    AddText(runtime.CreateObject("closed", &editor.transform()).transform(), "inactive").gameObject().SetActive(false);
    // A nested canvas is not a screen of its own: its sortingOrder 9 has no effect on the list,
    // and its text is counted among Editor's.
    Canvas& nested = AddCanvas("nested", 9, &editor.transform());
    AddText(nested.transform(), "in nested");
    Canvas& off = AddCanvas("nested off", 0, &editor.transform());
    AddText(off.transform(), "under a disabled canvas");
    // Disabling a nested canvas hides the texts below it, although their own objects stay active.
    off.SetEnabled(false);

    Canvas& dialog = AddCanvas("Dialog", 5);
    AddText(dialog.transform(), "Save?");
    // The same order as Editor, so the tie keeps the order of creation, and both come before
    // Dialog, which was created earlier than Toolbar.
    AddCanvas("Toolbar", 0);
    AddCanvas("Disabled", 7).SetEnabled(false);
    AddCanvas("Inactive", 8).gameObject().SetActive(false);
    // Three frames of 0.5 s give the frame 3 and time 1.5 expected below.
    runtime.RunFrames(3, 0.5f);

    const nlohmann::json expected = nlohmann::json::parse(R"({
        "frame": 3, "time": 1.5, "screen": {"width": 1280, "height": 720},
        "settings": {}, "camera": null,
        "screens": [
            {"name": "Editor", "sortingOrder": 0, "texts": ["Pencil", "Colours", "Size", "Small", "in nested"]},
            {"name": "Toolbar", "sortingOrder": 0, "texts": []},
            {"name": "Dialog", "sortingOrder": 5, "texts": ["Save?"]}
        ]
    })");
    // Without a store, settings is an empty object rather than null.
    EXPECT_EQ(CollectState(runtime, nullptr), expected);
}

TEST_F(StateDump, HasEverySettingAndTheMainCamera) {
    SettingsStore store = SettingsStore::OpenInMemory();
    ASSERT_TRUE(store.SetString("tool", "pencil"));
    ASSERT_TRUE(store.SetInt("brushSize", -2));
    // 2^40 = 1099511627776 doesn't fit in 32 bits, so it shows that the value keeps its full
    // width.
    ASSERT_TRUE(store.SetInt("big", int64_t{1} << 40));
    // An untagged camera created first, which must not be taken for the main one.
    SceneObject& other = runtime.CreateObject("preview");
    other.AddComponent<Camera>();
    SceneObject& main = runtime.CreateObject("Main Camera");
    main.tag = "MainCamera";
    main.transform().SetPosition({1, 2, -10});
    main.transform().SetEulerAngles({30, 45, 0});
    main.AddComponent<Camera>().fieldOfView = 40.0f;

    nlohmann::json state = CollectState(runtime, &store);
    EXPECT_EQ(state["settings"], nlohmann::json::parse(R"({"big": 1099511627776, "brushSize": -2, "tool": "pencil"})"));
    const nlohmann::json& camera = state["camera"];
    ASSERT_TRUE(camera.is_object()) << state.dump(2);
    EXPECT_EQ(camera["position"], nlohmann::json::parse("[1, 2, -10]"));
    ASSERT_EQ(camera["eulerAngles"].size(), 3u);
    // The angles may come back with small rounding errors, while position and field of view are
    // compared exactly.
    EXPECT_NEAR(camera["eulerAngles"][0].get<double>(), 30.0, 1e-3);
    EXPECT_NEAR(camera["eulerAngles"][1].get<double>(), 45.0, 1e-3);
    EXPECT_NEAR(camera["eulerAngles"][2].get<double>(), 0.0, 1e-3);
    EXPECT_EQ(camera["fieldOfView"], 40.0);
}

}  // namespace
}  // namespace Engine
