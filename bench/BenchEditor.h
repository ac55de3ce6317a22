#pragma once
// What the benches of the editor share: a quiet log, a scratch folder, and the editor as the app
// starts it, in that folder with settings in memory and the source tree's built-in pictures.

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "core/BodyPart.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/platform/Resources.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"
#include "scenes/EditorParts.h"
#include "scenes/EditorScene.h"
#include "scenes/EditorStateReport.h"
#include "storage/AutoSaveController.h"

inline constexpr float kBenchFrame = 1.0f / 60;

// The app logs every load and save; at benchmark rates that would be what gets measured.
class QuietLog {
public:
    QuietLog() : wasEnabled(Engine::Log::IsEnabled()) { Engine::Log::SetEnabled(false); }
    ~QuietLog() { Engine::Log::SetEnabled(wasEnabled); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    bool wasEnabled;
};

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "dorvane-bench") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code error;
        if (!path.empty()) std::filesystem::remove_all(path, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;
};

// The editor as the app starts it, in its own data folder with settings in memory and the
// source tree's built-in pictures.
class BenchEditor {
public:
    explicit BenchEditor(const std::filesystem::path& dataFolder)
        : store(Engine::SettingsStore::OpenInMemory()), input(runtime.GetService<Engine::Input>()) {
        auto& platform = runtime.GetService<Engine::Platform>();
        platform.SetPrefs(&store);
        platform.SetPersistentDataPath(dataFolder);
        platform.SetResources(Engine::Resources({DORVANE_SOURCE_ASSETS_DIR}));
    }

    void Build() {
        Engine::Runtime::Batch batch(runtime);
        Scenes::BuildEditor(runtime, {});
    }

    // Every model's tiles exist (the elytra builds its tiles when first shown), the cape is
    // shown again, and the load tasks of the start have finished.
    void BuildAllModels() {
        Build();
        runtime.RunFrames(3, kBenchFrame);
        Call("Cape.NewSetup", 3);
        runtime.RunFrames(2, kBenchFrame);
        Call("Cape.NewSetup", 0);
        runtime.RunFrames(2, kBenchFrame);
    }

    // The autosave timer would land in one frame of every sixty; it is measured on its own.
    void StopAutoSaveTimer() {
        if (auto* autoSave = runtime.FindObjectOfType<Main::Controller::AutoSaveController>(true)) {
            autoSave->CancelInvoke();
        }
    }

    void Call(const std::string& operation, Engine::OperationArgument argument = {}) {
        (void)runtime.GetService<Engine::OperationRegistry>().Call(operation, argument);
    }

    Scenes::EditorParts& parts() { return runtime.FindObjectOfType<Scenes::EditorStateReport>(true)->parts; }

    Main::View::BodyPart* Part(const std::string& name) {
        for (auto* part : runtime.FindObjectsOfType<Main::View::BodyPart>(true)) {
            if (part->name == name) return part;
        }
        return nullptr;
    }

    std::optional<glm::vec2> ScreenPoint(const Main::View::BodyPart& part, int i, int j) {
        auto centre = part.TileWorldCenter(i, j);
        Engine::Camera* camera = Engine::Camera::Main(runtime);
        if (!centre || !camera) return std::nullopt;
        glm::vec3 screen = camera->WorldToScreenPoint(*centre);
        return glm::vec2(screen.x, screen.y);
    }

    Engine::Runtime runtime;
    Engine::SettingsStore store;
    Engine::ScriptedInput input;
};

