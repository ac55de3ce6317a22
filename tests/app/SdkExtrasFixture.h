/*
 * Puts together a runtime with settings, data folder, network state and consent options, then lets
 * a test build the SDK objects and drive them frame by frame. The constructor prepares the
 * services, and Build creates the objects from the options, so options have to be changed between
 * the two. After that, tests advance time, call named operations and read the shared store and
 * log.
 */
#pragma once
// The SDK's consent, analytics, connectivity and permission objects as the first scene builds
// them, headless, over an in-memory settings store and a temporary data folder.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Connectivity.h"
#include "engine/sandbox/AdSandbox.h"
#include "engine/sandbox/ConsentSdk.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"
#include "promo/consent/KvUmpManager.h"
#include "scenes/SdkExtras.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"

class SdkExtrasFixture {
public:
    static constexpr float kFrame = 1.0f / 60;

    // A test that spans several starts passes its own store, which must outlive the fixture;
    // otherwise the private in-memory one is used.
    explicit SdkExtrasFixture(Engine::SettingsStore* shared = nullptr)
        : own(Engine::SettingsStore::OpenInMemory()), store(shared ? *shared : own) {
        auto& platform = runtime.GetService<Engine::Platform>();
        platform.SetPrefs(&store);
        platform.SetPersistentDataPath(data.Path());
        runtime.GetService<Engine::Connectivity>().SetOverride(Engine::NetworkReachability::Reachable);
        options.consent.latencySeconds = 0.1;
    }

    void Build(int frames = 1) {
        {
            // The batch closes before the first frame runs, so the objects are created as one
            // group.
            Engine::Runtime::Batch batch(runtime);
            Scenes::BuildSdkExtras(runtime, options);
        }
        Step(frames);
    }
    void Step(int frames = 1) { runtime.RunFrames(frames, kFrame); }
    // Adding a half rounds to the nearest frame; plain truncation could lose one, since 1/60 is
    // not exact.
    void RunFor(double seconds) { Step(int(seconds / kFrame + 0.5)); }
    bool RunUntil(const std::function<bool()>& done, double seconds = 5.0) {
        return StepUntil(runtime, kFrame, done, seconds);
    }
    // The same, also waiting in real time (for requests served by another thread).
    bool RunUntilReal(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
        return StepUntilReal(runtime, kFrame, done, limit);
    }
    void Call(const std::string& operation, Engine::OperationArgument argument = {}) {
        auto called = runtime.GetService<Engine::OperationRegistry>().Call(operation, argument);
        EXPECT_TRUE(called.ok()) << operation << ": " << (called.ok() ? "" : called.error().message);
    }

    Engine::Sandbox::ConsentSdk& consent() { return runtime.GetService<Engine::Sandbox::ConsentSdk>(); }
    KorvelSdk::KvUmpManager& ump() { return *KorvelSdk::KvUmpManager::Instance(runtime); }

    Engine::Log::Capture log;
    TempFolder data;
    Engine::SettingsStore own;
    Engine::SettingsStore& store;
    // Declared after the store and the data folder and so destroyed before them, which keeps the
    // platform's pointer to the store valid.
    Engine::Runtime runtime;
    Scenes::SdkExtrasOptions options;
};
