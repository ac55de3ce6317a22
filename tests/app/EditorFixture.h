#pragma once
// The real editor scene, built headless in the test process with its own data folder and
// settings, driven frame by frame with simulated pointer input.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "core/BodyPart.h"
#include "core/Cape.h"
#include "core/CapeController.h"
#include "core/Pixel.h"
#include "core/UndoRedoController.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/platform/Connectivity.h"
#include "engine/services/Platform.h"
#include "engine/platform/Resources.h"
#include "engine/services/SettingsStore.h"
#include "scenes/EditorScene.h"
#include "scenes/EditorStateReport.h"
#include "support/TempFolder.h"

#ifndef DORVANE_SOURCE_ASSETS_DIR
#error "the tests read the built-in assets of the source tree"
#endif

class EditorFixture {
public:
    static constexpr float kFrame = 1.0f / 60;

    EditorFixture() : store(Engine::SettingsStore::OpenInMemory()), input(runtime.GetService<Engine::Input>()) {
        auto& platform = runtime.GetService<Engine::Platform>();
        platform.SetPrefs(&store);
        platform.SetPersistentDataPath(data.Path());
        platform.SetGalleryRoot(gallery.Path());
        platform.SetExternalStorageRoot(external.Path());
        platform.SetResources(Engine::Resources({DORVANE_SOURCE_ASSETS_DIR}));
        // The machine's own network state must not put a pop-up over the model.
        runtime.GetService<Engine::Connectivity>().SetOverride(Engine::NetworkReachability::Reachable);
    }

    // Builds the scene (settings and files set up before this are what a start finds) and runs
    // the first frame.
    void Build(int frames = 1) {
        {
            Engine::Runtime::Batch batch(runtime);
            Scenes::BuildEditor(runtime, {});
        }
        Step(frames);
    }

    void Step(int frames = 1) { runtime.RunFrames(frames, kFrame); }
    // Until the given app time has passed since now.
    void RunFor(float seconds) { Step(int(seconds / kFrame + 0.5f)); }

    Scenes::EditorParts& parts() { return runtime.FindObjectOfType<Scenes::EditorStateReport>(true)->parts; }
    Main::View::Cape& cape() { return *parts().cape; }
    Main::Controller::UndoRedoController& undo() { return *parts().undoRedo; }

    Main::View::BodyPart& Part(const std::string& name) {
        for (auto* part : runtime.FindObjectsOfType<Main::View::BodyPart>(true)) {
            if (part->name == name) return *part;
        }
        ADD_FAILURE() << "no body part " << name;
        static Main::View::BodyPart none;
        return none;
    }

    Engine::Color TileColor(const std::string& part, int i, int j) { return Part(part).GetPixelColor(i, j); }

    // Where tile [i, j] of the part shows on screen.
    glm::vec2 ScreenPoint(const std::string& part, int i, int j) {
        auto centre = Part(part).TileWorldCenter(i, j);
        EXPECT_TRUE(centre.has_value()) << part << " [" << i << ", " << j << "]";
        Engine::Camera* camera = Engine::Camera::Main(runtime);
        EXPECT_NE(camera, nullptr);
        if (!centre || !camera) return {};
        glm::vec3 screen = camera->WorldToScreenPoint(*centre);
        return {screen.x, screen.y};
    }

    void Call(const std::string& operation, Engine::OperationArgument argument = {}) {
        auto called = runtime.GetService<Engine::OperationRegistry>().Call(operation, argument);
        EXPECT_TRUE(called.ok()) << operation << ": " << (called.ok() ? "" : called.error().message);
    }

    // A press on the first tile, a frame at each further tile, a release: one stroke.
    void Stroke(const std::string& part, std::initializer_list<std::pair<int, int>> tiles) {
        bool first = true;
        for (auto [i, j] : tiles) {
            glm::vec2 at = ScreenPoint(part, i, j);
            if (first) {
                input.Press(at);
                first = false;
            } else {
                input.Move(at);
            }
            Step();
        }
        input.Release();
        Step();
    }

    void Press(glm::vec2 at) {
        input.Press(at);
        Step();
    }
    void MoveTo(glm::vec2 at) {
        input.Move(at);
        Step();
    }
    void Release() {
        input.Release();
        Step();
    }

    const std::filesystem::path& dataFolder() const { return data.Path(); }

    TempFolder data;
    TempFolder gallery;
    TempFolder external;
    Engine::Runtime runtime;
    Engine::SettingsStore store;
    Engine::ScriptedInput input;
};
