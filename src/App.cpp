/*
 * Runs the app once: opens a window or a headless backend, fills the runtime's services from the
 * configuration, registers the loading and editor scenes and steps frames until something ends the
 * run. Run picks the backend and keeps it alive around Loop, where the runtime lives. Services are
 * configured and scenes registered before the start scene is requested. Each frame goes through
 * the script's before hook, the step, the after hook, an optional screenshot, Present and then the
 * exit checks. Failures that end the run print to stderr and become the exit code.
 */
#include "App.h"

#include <cstdio>
#include <optional>

#include "AppAutomationHost.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backend/GuiBackend.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/services/VideoPlayback.h"
#include "engine/services/Audio.h"
#include "engine/platform/Connectivity.h"
#include "engine/platform/Permissions.h"
#include "engine/platform/FileIo.h"
#include "engine/services/MixerOutput.h"
#include "engine/services/Platform.h"
#include "engine/sandbox/AdSandbox.h"
#include "engine/sandbox/SandboxSettings.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/GalleryBrowser.h"
#include "promo/config/KorvelSdkManager.h"
#include "scenes/AdObjects.h"
#include "scenes/EditorScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/SdkExtras.h"
#include "scenes/SdkObjects.h"
#include "engine/sandbox/SdkSandboxSettings.h"

namespace {

constexpr float kHeadlessStep = 1.0f / 60;
// These are the numbers --start-scene accepts, so commandLine.startScene can go straight to
// LoadScene.
constexpr int kLoadingScene = 0;
constexpr int kEditorScene = 1;

Engine::Result<void> WriteScreenshot(Engine::Backend& backend, const std::string& file) {
    auto frame = backend.CaptureFrame();
    if (!frame) return frame.error();
    return Engine::WritePngFile(file, *frame);
}

// The window plays through the sound device; headless runs keep the silent default.
void StartSound(Engine::Runtime& runtime) {
    if (auto output = Engine::MixerOutput::Open()) {
        runtime.GetService<Engine::Audio>().SetOutput(std::move(*output));
    } else {
        // A missing sound device is not a failure: the run goes on with the default output.
        Engine::Log::Info("no sound: {}", output.error().message);
    }
}

// Returns null after logging when the file cannot be loaded or parsed as WAV; Loop hands that null
// to the editor options and carries on.
std::shared_ptr<Engine::AudioClip> LoadClick(const Engine::Resources& resources) {
    auto bytes = resources.LoadBytes("sounds/click.wav");
    if (!bytes) {
        Engine::Log::Error("{}", bytes.error().message);
        return nullptr;
    }
    auto clip = Engine::AudioClip::FromWav(*bytes, "click");
    if (!clip) {
        Engine::Log::Error("{}", clip.error().message);
        return nullptr;
    }
    return std::move(*clip);
}

// "online" and "offline" fix what the connectivity check says; anything else lets the system answer.
std::optional<Engine::NetworkReachability> ReachabilitySetting(const std::string& value) {
    if (value == "online") return Engine::NetworkReachability::Reachable;
    if (value == "offline") return Engine::NetworkReachability::NotReachable;
    // No value means Loop sets no override; the default setting, auto, ends up here.
    return std::nullopt;
}

}  // namespace

// Inside std::move the names are the parameters, which hide the members of the same name.
App::App(CommandLine commandLine, AppConfig config, Engine::SettingsStore store)
    : commandLine(std::move(commandLine)), config(std::move(config)), store(std::move(store)) {}

App::~App() = default;

int App::Run() {
    // Refused before a backend is created, so there is nothing to undo; exit code 2 marks bad
    // input.
    if (commandLine.headless && commandLine.screenshotAfter) {
        std::fprintf(stderr, "dorvane: --screenshot-after needs the window (not --headless)\n");
        return 2;
    }
    Engine::BackendOptions options;
    options.width = commandLine.size.width;
    options.height = commandLine.size.height;
    options.vsync = config.settings.GetBool("vsync");

    if (commandLine.headless) {
        // The backend is a local of Run so that it outlives the runtime in Loop that it is
        // attached to.
        Engine::HeadlessBackend backend(options);
        return Loop(backend);
    }
    auto backend = Engine::GuiBackend::Create(options);
    if (!backend) {
        std::fprintf(stderr, "dorvane: cannot open the window: %s\n", backend.error().message.c_str());
        return 1;
    }
    return Loop(**backend);
}

int App::Loop(Engine::Backend& backend) {
    std::optional<Engine::Script> script;
    // The script is loaded before the runtime exists, so an unreadable file ends the run with 2
    // before any service has started.
    if (commandLine.scriptFile) {
        auto loaded = Engine::LoadScript(*commandLine.scriptFile);
        if (!loaded) {
            std::fprintf(stderr, "dorvane: %s\n", loaded.error().message.c_str());
            return 2;
        }
        script = std::move(*loaded);
    }

    Engine::Runtime runtime;
    runtime.GetService<Engine::FontLibrary>().SetResources(config.resources);
    if (!backend.headless()) StartSound(runtime);
    // A headless run steps a fixed clock: videos wait for their decoder so each run shows the same frames.
    if (backend.headless()) runtime.GetService<Engine::VideoPlayback>().frameWaitSeconds = 0.5;
    backend.Attach(runtime);
    // Until the first PumpEvents the screen has the size the window will have.
    runtime.screen().width = commandLine.size.width;
    runtime.screen().height = commandLine.size.height;

    auto& platform = runtime.GetService<Engine::Platform>();
    // The platform gets a pointer, not a copy. The store is a member of App, so it outlives the
    // runtime that is local to this method.
    platform.SetPrefs(&store);
    platform.SetPersistentDataPath(config.paths.PersistentDataFolder());
    platform.SetGalleryRoot(config.paths.GalleryRoot());
    platform.SetExternalStorageRoot(config.paths.ExternalStorageRoot());
    platform.SetResources(config.resources);
    // The in-app gallery picker answers the file picks.
    runtime.GetService<Engine::GalleryBrowser>();
    if (auto reachability = ReachabilitySetting(config.settings.GetString("internetReachability"))) {
        runtime.GetService<Engine::Connectivity>().SetOverride(*reachability);
    }

    runtime.GetService<Engine::Permissions>().SetRefused(
        Engine::ParsePermissionList(config.settings.GetString("permissions.refused")));

    Scenes::EditorOptions editor;
    // The clip is loaded once here, not on each build of the editor scene.
    editor.clickSound = LoadClick(config.resources);
    editor.skinServiceUrl = config.settings.GetString("skins.serviceUrl");
    editor.textureViewAtStart = config.settings.GetBool("textureView.showAtStart");
    Scenes::SdkOptions sdk;
    sdk.settings = KorvelSdk::SdkSettings::Read(config.settings);
    Scenes::AdOptions ads;
    ads.settings = KorvelSdk::AdSettings::Read(config.settings);
    runtime.GetService<Engine::Sandbox::AdSandbox>().behaviour() =
        Engine::Sandbox::ReadAdSandboxSettings(config.settings);
    sdk.loadingPanel = Scenes::BuildSdkLoadingPanel;
    Scenes::SdkExtrasOptions extras{KorvelSdk::SdkExtraSettings::Read(config.settings),
                                    Engine::Sandbox::ReadConsentSandboxSettings(config.settings),
                                    Engine::Sandbox::ReadAnalyticsSandboxEnabled(config.settings)};
    // The SDK comes to life with the first scene, whichever that is, and survives scene changes;
    // each scene has its own ad orchestrator.
    auto sdkLayer = [sdk, ads, extras](Engine::Runtime& rt) {
        // Moving from the loading scene to the editor runs this again; the check keeps a second
        // manager from being built beside the surviving one.
        if (!KorvelSdk::KorvelSdkManager::Instance(rt)) Scenes::BuildSdkManager(rt, sdk);
        Scenes::BuildAdLayer(rt, ads);
        Scenes::BuildSdkExtras(rt, extras);
    };
    // The scene builders capture the options by value, so each holds its own copy and does not
    // refer to Loop's locals when a later scene change runs it.
    runtime.RegisterScene(kLoadingScene, "Loading", [sdkLayer](Engine::Runtime& rt) {
        sdkLayer(rt);
        Scenes::BuildLoadingScene(rt);
    });
    runtime.RegisterScene(kEditorScene, "Editor", [sdkLayer, editor](Engine::Runtime& rt) {
        sdkLayer(rt);
        Scenes::BuildEditor(rt, editor);
        Scenes::BuildEditorNativeAds(rt);
    });
    // Both scenes have to be registered by now, since the start scene can be either of them.
    if (auto loaded = runtime.LoadScene(commandLine.startScene); !loaded) {
        std::fprintf(stderr, "dorvane: %s\n", loaded.error().message.c_str());
        return 1;
    }

    // The host keeps references to the runtime and the backend. Being declared after the runtime,
    // it is destroyed before it; keep that order.
    AppAutomationHost host(runtime, backend);
    std::optional<Engine::ScriptRunner> runner;
    // The script's contents move into the runner, so from here on the loop tests runner and not
    // script.
    if (script) runner.emplace(runtime, std::move(*script), host, &store);

    Engine::SteadyClock clock;
    int exitCode = 0;
    // Counting from 1 makes frame the number of steps taken, this one included: --frames 3 leaves
    // after the third step.
    for (int frame = 1;; ++frame) {
        if (runner) runner->BeforeFrame();
        if (backend.headless()) {
            // A constant step keeps simulated time independent of how fast the machine runs: 60
            // frames are one second.
            runtime.Step(kHeadlessStep);
        } else {
            runtime.StepWithClock(clock);
        }
        if (runner) runner->AfterFrame();
        // The picture is taken after the N-th step and before Present, and the run ends whether or
        // not the file could be written. The check comes ahead of the frame limit, so with both
        // set to 5 the picture is still written.
        if (commandLine.screenshotAfter && frame == commandLine.screenshotAfter->frames) {
            if (auto written = WriteScreenshot(backend, commandLine.screenshotAfter->file); !written) {
                std::fprintf(stderr, "dorvane: screenshot %s: %s\n", commandLine.screenshotAfter->file.c_str(),
                             written.error().message.c_str());
                exitCode = 1;
            }
            break;
        }
        backend.Present();

        // Either the window or the app itself can ask to stop; neither changes the exit code.
        if (backend.closeRequested() || runtime.GetService<Engine::Application>().quitRequested()) break;
        // Zero means no limit, so it must not be compared with frame.
        if (commandLine.frames > 0 && frame >= commandLine.frames) break;
        if (runner) {
            // Looked at before the quit request, so a script that has failed exits with 1 even if
            // it also asked to quit.
            if (runner->error()) {
                std::fprintf(stderr, "dorvane: %s\n", runner->error()->message.c_str());
                exitCode = 1;
                break;
            }
            if (runner->quitRequested()) break;
            // A finished script leaves the window open for a person to look at.
            if (runner->finished() && backend.headless()) break;
        } else if (backend.headless() && commandLine.frames == 0) {
            // With no window, script or frame limit there is little left to end the loop, so a
            // single frame is stepped and presented and the run stops.
            break;
        }
    }
    return exitCode;
}
