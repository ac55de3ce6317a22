// The commands that answer the app or record it: pick-file, screenshot, dump.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ScriptHarness.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/FilePicker.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "support/TempFolder.h"

namespace Engine {
namespace {

// Opens a pick in the Update of one frame, as a button would.
struct PickOpener : Component {
    // open runs in the Update of the one frame whose time().frameCount equals this, so a request
    // is made once even though Update is called again in later frames.
    int64_t atFrame = 0;
    std::function<void()> open;
    void Update() override {
        if (time().frameCount == atFrame) open();
    }
};

TEST(ScriptPick, AnswersTheOpenPickOrWaitsForOne) {
    // A relative path in a script comes back resolved against the working directory, so the second
    // case expects cwd in front of it. The space in "my cape.png" stays part of the path.
    const std::filesystem::path cwd = std::filesystem::current_path();
    struct Case {
        const char* script;
        int opensAtFrame;  // 0: before the run, -1: never
        int frames;
        std::optional<std::filesystem::path> answer;
        const char* error;
    } cases[] = {
        {"pick-file /data/skin.png", 0, 0, "/data/skin.png", ""},
        {"pick-file captures/my cape.png", 0, 0, cwd / "captures/my cape.png", ""},
        {"pick-file cancel", 0, 0, std::nullopt, ""},
        {"pick-file /data/skin.png", 5, 5, "/data/skin.png", ""},
        {"frames 1\npick-file /data/skin.png", -1, 1 + 600, std::nullopt, "s.txt:2: no file picker opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptHarness run;
        FilePicker& picker = run.runtime.GetService<FilePicker>();
        // A cancelled pick and a pick that was never answered both leave answer empty, so this
        // flag tells them apart.
        bool answered = false;
        std::optional<std::filesystem::path> answer;
        // The callback writes to locals of this loop pass through references. The check on
        // pending() at the end of the pass shows that no request is left holding them.
        auto open = [&] {
            picker.Request("Open skin", "image/png", [&](std::optional<std::filesystem::path> path) {
                answered = true;
                answer = std::move(path);
            });
        };
        if (c.opensAtFrame == 0) open();
        if (c.opensAtFrame > 0) {
            auto& opener = run.runtime.CreateObject("opener").AddComponent<PickOpener>();
            opener.atFrame = c.opensAtFrame;
            opener.open = open;
        }
        EXPECT_EQ(run.RunScript(c.script), c.frames);
        EXPECT_EQ(run.ErrorText(), c.error);
        // Cancelling also calls the callback, with an empty path, so each case that opens a pick
        // expects an answer.
        EXPECT_EQ(answered, c.opensAtFrame >= 0);
        EXPECT_EQ(answer, c.answer);
        EXPECT_FALSE(picker.pending());
    }
}

TEST(ScriptScreenshot, WritesTheFrameDrawnAfterItAsPng) {
    TempFolder folder;
    // The test creates neither "shots" nor "deep", so the command has to make the missing folders
    // itself.
    const std::filesystem::path file = folder.Path() / "shots/deep/a.png";
    ScriptHarness run;
    // Two frames for "frames 2" and a third for the screenshot, which captures the picture drawn
    // in that frame, hence capturedAtFrame 3.
    EXPECT_EQ(run.RunScript("frames 2\nscreenshot " + file.string()), 3);
    EXPECT_FALSE(run.runner->error());
    EXPECT_EQ(run.host.capturedAtFrame, 3);
    auto bytes = ReadFile(file, 1 << 20);
    ASSERT_TRUE(bytes) << bytes.error().message;
    auto decoded = DecodePng(*bytes);
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(decoded->width, 4);
    EXPECT_EQ(decoded->height, 2);
    // Comparing decoded pixels instead of file bytes keeps the test independent of how the encoder
    // compresses.
    EXPECT_EQ(decoded->rgba, FakeHost::Frame().rgba);
}

TEST(ScriptScreenshot, AFailedCaptureIsAnErrorAtItsLine) {
    TempFolder folder;
    ScriptHarness run;
    run.host.captureError = MakeError("no frame to capture in a headless run");
    // One frame for "frames 1" and one for the capture that fails. The five frames and the quit
    // after it must not run, which is why quitRequested() stays false below.
    EXPECT_EQ(run.RunScript("frames 1\nscreenshot " + (folder.Path() / "a.png").string() + "\nframes 5\nquit"), 2);
    EXPECT_EQ(run.ErrorText(), "s.txt:2: no frame to capture in a headless run");
    EXPECT_FALSE(run.runner->quitRequested());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "a.png"));
}

// A store with two settings, a visible canvas with texts, an inactive one, and host additions.
struct DumpScene : ScriptHarness {
    SettingsStore store = SettingsStore::OpenInMemory();

    DumpScene() {
        // EXPECT is used because gtest's ASSERT macros return from the function and can't be used
        // in a constructor.
        EXPECT_TRUE(store.SetInt("count", 3));
        EXPECT_TRUE(store.SetString("name", "Notch"));
        SceneObject& menu = runtime.CreateObject("Menu");
        menu.AddComponent<Canvas>().sortingOrder = 2;
        menu.AddComponent<Text>("Hello");
        // A child of Menu, so its text is listed under that canvas, after Menu's own "Hello".
        runtime.CreateObject("label", &menu.transform()).AddComponent<Text>("World");
        SceneObject& hidden = runtime.CreateObject("Gallery");
        hidden.AddComponent<Canvas>();
        hidden.AddComponent<Text>("not shown");
        hidden.SetActive(false);
        // "tool" is a new key, while "screen" is one the dump already fills, so it shows that the
        // host's value replaces the built-in one.
        host.additions = {{"tool", "pencil"}, {"screen", "overwritten"}};
    }
};

nlohmann::json ExpectedDump(const Runtime& runtime) {
    auto expected = nlohmann::json::parse(R"({
        "frame": 2, "screen": "overwritten", "tool": "pencil", "camera": null,
        "settings": {"count": 3, "name": "Notch"},
        "screens": [{"name": "Menu", "sortingOrder": 2, "texts": ["Hello", "World"]}]
    })");
    // Taken from the runtime, so the comparison doesn't depend on the length of the harness's
    // frames.
    expected["time"] = runtime.time().time;
    return expected;
}

TEST(ScriptDump, WritesTheStateAsPrettyJson) {
    TempFolder folder;
    const std::filesystem::path file = folder.Path() / "out/state.json";
    DumpScene scene;
    // dump takes no frame of its own: the run ends after 2 and the file says frame 2.
    EXPECT_EQ(scene.RunScript("frames 2\ndump " + file.string(), &scene.store), 2);
    EXPECT_FALSE(scene.runner->error());
    const std::string text = TempFolder::ReadAll(file);
    // With exceptions switched off, bad text gives a discarded value, and the next check can print
    // it.
    auto state = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << text;
    EXPECT_EQ(state, ExpectedDump(scene.runtime)) << text;
    // Comparing parsed values ignores layout, so the raw text is compared too: two-space indent
    // and one newline at the end.
    EXPECT_EQ(text, state.dump(2) + "\n");
}

TEST(ScriptDump, DashPrintsToStdout) {
    DumpScene scene;
    ::testing::internal::CaptureStdout();
    scene.RunScript("frames 2\ndump -", &scene.store);
    const std::string text = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(scene.runner->error());
    // An exact match, so anything else printed to stdout during the run would fail it.
    EXPECT_EQ(text, ExpectedDump(scene.runtime).dump(2) + "\n");
}

}  // namespace
}  // namespace Engine
