// The SDK's start-up work on the main thread: reading the saved configuration text, unescaping a
// fetched one, and the version check's collation.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/Resources.h"
#include "promo/config/ConfigJson.h"
#include "promo/config/RegexUnescape.h"
#include "promo/config/VersionOrder.h"

namespace {

std::string BundledText() {
    auto text = Engine::Resources({DORVANE_SOURCE_ASSETS_DIR}).LoadText("promo/config.json");
    return text ? *text : std::string("{}");
}

// The bundled text as a server that escapes its quotes sends it.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

void BM_ParseBundledConfig(benchmark::State& state) {
    const std::string text = BundledText();
    for (auto _ : state) benchmark::DoNotOptimize(KorvelSdk::ParseConfigText(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseBundledConfig);

void BM_UnescapeFetchedConfig(benchmark::State& state) {
    const std::string text = Escaped(BundledText());
    for (auto _ : state) benchmark::DoNotOptimize(KorvelSdk::RegexUnescape(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_UnescapeFetchedConfig);

void BM_CompareVersionText(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(KorvelSdk::CompareVersionText("1.10", "1.1.7"));
}
BENCHMARK(BM_CompareVersionText);

}  // namespace
