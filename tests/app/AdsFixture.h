#pragma once
// The ad layer as the app builds it, headless, beside an SDK manager whose configuration fetch
// fails (it has no address), so the record keeps what a test writes into it. The connectivity
// probe goes to a port that refuses.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"
#include "engine/sandbox/AdSandbox.h"
#include "engine/sandbox/Mediation.h"
#include "promo/ads/AdmobManager.h"
#include "promo/ads/KorvelAd.h"
#include "promo/config/KorvelSdkManager.h"
#include "scenes/AdObjects.h"
#include "support/LoopbackHttpServer.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"

// Every callback of one request, with the app time at which it ran.
struct CallbackLog {
    struct Call {
        bool result;
        double time;
    };
    const Engine::Runtime* runtime = nullptr;
    std::vector<Call> calls;

    KorvelSdk::KorvelAd::Callback Make() {
        return [this](bool result) { calls.push_back({result, runtime->time().time}); };
    }
    // Exactly one call, with that result.
    ::testing::AssertionResult OnceWith(bool expected) const {
        if (calls.size() != 1) return ::testing::AssertionFailure() << calls.size() << " calls";
        if (calls[0].result != expected) return ::testing::AssertionFailure() << "called with " << calls[0].result;
        return ::testing::AssertionSuccess();
    }
};

class AdsFixture {
public:
    static constexpr float kFrame = 1.0f / 60;

    AdsFixture() : store(Engine::SettingsStore::OpenInMemory()) {
        auto& platform = runtime.GetService<Engine::Platform>();
        platform.SetPrefs(&store);
        platform.SetPersistentDataPath(data.Path());
        sandbox().behaviour().latencySeconds = 0.25;
        sandbox().behaviour().rewardSeconds = 2.0;
        options.settings.probeUrl = refusing.Url("/probe");
    }

    // The manager, then the ad layer; no frame is run.
    void Build() {
        {
            Engine::Runtime::Batch batch(runtime);
            manager = &runtime.CreateObject("KorvelSdkManager").AddComponent<KorvelSdk::KorvelSdkManager>();
        }
        ads = &Scenes::BuildAdLayer(runtime, options);
        admob = KorvelSdk::AdmobManager::Instance(runtime);
        callbacks.runtime = &runtime;
    }
    // Build, a first frame, then the set-up that a successful configuration fetch runs: the
    // network's test ad units, a mediation app key, and no app-open ad in the way.
    void BuildAndSetUp() {
        Build();
        Step();
        SetUpAds();
    }
    void SetUpAds() {
        admob->isTestAdmobAds = true;
        config().ISAppKey = "fixture-app-key";
        config().display_Admob_appopen = 0;
        admob->SetUp();
        ads->Setup();
    }

    KorvelSdk::KvCrossPromoAssetRoot& config() { return manager->crossPromoAssetsRoot; }
    Engine::Sandbox::AdSandbox& sandbox() { return runtime.GetService<Engine::Sandbox::AdSandbox>(); }
    Engine::Sandbox::Mediation& mediation() { return runtime.GetService<Engine::Sandbox::Mediation>(); }

    void Step(int frames = 1) { runtime.RunFrames(frames, kFrame); }
    void RunFor(double seconds) { Step(int(seconds / kFrame + 0.5)); }
    // Frames until the condition holds, at most `seconds` of app time; false when it never did.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5.0) {
        return StepUntil(runtime, kFrame, done, seconds);
    }
    // The same, also waiting in real time (for requests served by another thread).
    bool RunUntilReal(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
        return StepUntilReal(runtime, kFrame, done, limit);
    }

    // Both network interstitial sources hold a ready ad.
    bool BothInterstitialsReady() {
        return RunUntil([&] {
            return mediation().IsInterstitialReady() && admob->interstitial && admob->interstitial->CanShowAd();
        });
    }
    std::optional<Engine::Sandbox::AdSource> ShownSource() {
        const auto& shown = sandbox().shownAd();
        return shown ? std::optional(shown->source) : std::nullopt;
    }
    // Closes the full-screen ad that is up, then runs the frames its events take.
    void CloseAd() {
        EXPECT_TRUE(sandbox().Close());
        Step(2);
    }
    bool loaderVisible() const { return ads->adLoader && ads->adLoader->activeSelf(); }

    Engine::Log::Capture log;
    TempFolder data;
    RefusingPort refusing;
    Engine::SettingsStore store;
    Engine::Runtime runtime;
    Scenes::AdOptions options;
    KorvelSdk::KorvelSdkManager* manager = nullptr;
    KorvelSdk::KorvelAd* ads = nullptr;
    KorvelSdk::AdmobManager* admob = nullptr;
    CallbackLog callbacks;
};
