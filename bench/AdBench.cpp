// The ad layer on the main thread: an ad gate that ends inside the call (no source can show), and a
// frame with a full-screen test ad and a banner on screen.

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"
#include "engine/sandbox/AdSandbox.h"
#include "promo/ads/AdmobManager.h"
#include "promo/ads/KorvelAd.h"
#include "scenes/AdObjects.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct AdLayer {
    Engine::SettingsStore store = Engine::SettingsStore::OpenInMemory();
    Engine::Runtime runtime;
    KorvelSdk::KorvelAd* ads = nullptr;
    KorvelSdk::AdmobManager* admob = nullptr;

    explicit AdLayer(double fillRate) {
        Engine::Log::SetEnabled(false);
        runtime.GetService<Engine::Platform>().SetPrefs(&store);
        runtime.GetService<Engine::Sandbox::AdSandbox>().behaviour().fillRate = fillRate;
        Scenes::AdOptions options;
        options.settings.probeUrl = "";  // fails at once, without a connection
        ads = &Scenes::BuildAdLayer(runtime, options);
        admob = KorvelSdk::AdmobManager::Instance(runtime);
        runtime.Step(kFrame);
        admob->isTestAdmobAds = true;
        admob->SetUp();
        ads->Setup();
        runtime.RunFrames(60, kFrame);
    }
    ~AdLayer() { Engine::Log::SetEnabled(true); }
};

// Each gate asks for a new interstitial at the next frame, so a frame runs with every gate.
void BM_AdGateWithNothingToShowAndAFrame(benchmark::State& state) {
    AdLayer layer(0.0);
    int ended = 0;
    for (auto _ : state) {
        layer.ads->ShowInterstitialTimer([&](bool) { ++ended; });
        layer.runtime.Step(kFrame);
    }
    if (ended != int(state.iterations())) state.SkipWithError("a gate did not end inside the call");
}
BENCHMARK(BM_AdGateWithNothingToShowAndAFrame);

void BM_AdLayerFrame(benchmark::State& state) {
    AdLayer layer(0.0);
    for (auto _ : state) layer.runtime.Step(kFrame);
}
BENCHMARK(BM_AdLayerFrame);

void BM_FrameWithATestAdUp(benchmark::State& state) {
    AdLayer layer(1.0);  // the first app-open ad comes up by itself, over the banner
    if (!layer.runtime.GetService<Engine::Sandbox::AdSandbox>().shownAd()) {
        state.SkipWithError("no test ad on screen");
        return;
    }
    for (auto _ : state) layer.runtime.Step(kFrame);
}
BENCHMARK(BM_FrameWithATestAdUp);

}  // namespace
