#pragma once
// The app's frame loop around a ScriptRunner, with a fixed 1/60 s step, and a host that answers
// from tables.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/automation/AutomationHost.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace Engine {

struct FakeHost : AutomationHost {
    std::map<std::tuple<std::string, int, int>, glm::vec3, std::less<>> tiles;
    nlohmann::json additions = nlohmann::json::object();
    std::optional<Error> captureError;
    Runtime* runtime = nullptr;
    // Stays -1 until a capture is asked for. It is set before captureError is looked at, so a
    // failed capture records its frame too.
    int64_t capturedAtFrame = -1;

    Result<glm::vec3> TileCenter(std::string_view part, int i, int j) override {
        auto it = tiles.find(std::make_tuple(std::string(part), i, j));
        if (it == tiles.end()) {
            return MakeError("no tile " + std::string(part) + " [" + std::to_string(i) + ", " + std::to_string(j) +
                             "]");
        }
        return it->second;
    }
    // A key that the state already has is overwritten by the one from additions.
    void AddToDump(nlohmann::json& state) override { state.update(additions); }
    // 4x2, every pixel different.
    static DecodedImage Frame() {
        DecodedImage image{4, 2, {}, RowOrder::TopDown};
        // The 32 bytes run from 0 to 31 * 7 = 217 without wrapping, so swapped rows, pixels or
        // channels show up.
        for (int k = 0; k < 4 * 2 * 4; ++k) image.rgba.push_back(static_cast<uint8_t>(k * 7));
        return image;
    }
    Result<DecodedImage> CaptureFrame() override {
        if (runtime) capturedAtFrame = runtime->time().frameCount;
        if (captureError) return *captureError;
        return Frame();
    }
};

struct ScriptHarness {
    static constexpr int kFrameLimit = 100000;

    Runtime runtime;
    // Needs runtime to be declared first, since members are initialized in order of declaration.
    Input& input = runtime.GetService<Input>();
    FakeHost host;
    std::optional<ScriptRunner> runner;

    ScriptHarness() { host.runtime = &runtime; }

    void Start(std::string_view text, const SettingsStore* store = nullptr) {
        auto script = ParseScript(text, "s.txt");
        // A failed ASSERT leaves only this function, so the runner is not created; RunScript tests
        // for that and returns -1.
        ASSERT_TRUE(script) << script.error().message;
        runner.emplace(runtime, std::move(*script), host, store);
    }
    // One turn of the app's loop; false when the script had finished before the frame.
    bool Frame() {
        // The script may finish here, before the step, and such a turn is not counted as a frame.
        runner->BeforeFrame();
        if (runner->finished()) return false;
        runtime.Step(1.0f / 60);
        runner->AfterFrame();
        return true;
    }
    // Frames stepped until the script finished.
    int RunToEnd() {
        int frames = 0;
        while (frames < kFrameLimit && Frame()) ++frames;
        // A script that does not end fails here at the frame limit instead of hanging the test.
        EXPECT_TRUE(runner->finished());
        return frames;
    }
    int RunScript(std::string_view text, const SettingsStore* store = nullptr) {
        Start(text, store);
        return runner ? RunToEnd() : -1;
    }
    // Needs a runner, so call it after a successful Start.
    std::string ErrorText() const { return runner->error() ? runner->error()->message : ""; }
};

}  // namespace Engine
