// PNG encode and decode at the sizes the editor handles every second: a 22x17 cape face and a
// 64x64 skin.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/Texture.h"

namespace {

// Painted-looking content: flat areas with some noise, a few transparent pixels.
Engine::Texture MakeTexture(int width, int height) {
    Engine::Texture texture(width, height);
    // The fixed seed makes each call with the same size paint the same picture, so results can be
    // compared from run to run.
    uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The unsigned product wraps modulo 2^32, as this generator needs. Noise takes the top
            // four bits, giving 0 to 15.
            state = state * 1664525u + 1013904223u;
            const uint8_t noise = uint8_t(state >> 28);
            // Bits 20 to 23 are all zero for about one state in sixteen, and that pixel becomes
            // transparent.
            const uint8_t alpha = (state >> 20) % 16 == 0 ? 0 : 255;
            texture.SetPixel32(x, y, {uint8_t(x * 4 + noise), uint8_t(y * 4), uint8_t(128 + noise), alpha});
        }
    }
    return texture;
}

void BM_EncodePng(benchmark::State& state) {
    const Engine::Texture texture = MakeTexture(int(state.range(0)), int(state.range(1)));
    size_t bytes = 0;
    for (auto _ : state) {
        auto png = texture.EncodeToPNG();
        if (!png) {
            // SkipWithError does not leave the loop by itself, so the break has to follow.
            state.SkipWithError(png.error().message.c_str());
            break;
        }
        bytes = png->size();
        benchmark::DoNotOptimize(png->data());
    }
    state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_EncodePng)->Args({22, 17})->Args({64, 64});

void BM_DecodePng(benchmark::State& state) {
    // Encoding happens before the timed loop, so just the decoding is measured.
    const auto png = MakeTexture(int(state.range(0)), int(state.range(1))).EncodeToPNG();
    if (!png) {
        state.SkipWithError(png.error().message.c_str());
        return;
    }
    for (auto _ : state) {
        // A fresh texture each time keeps a load from reusing the storage of the one before.
        Engine::Texture texture;
        auto loaded = texture.LoadImage(*png);
        if (!loaded) {
            state.SkipWithError(loaded.error().message.c_str());
            break;
        }
        benchmark::DoNotOptimize(texture.data().data());
    }
}
BENCHMARK(BM_DecodePng)->Args({22, 17})->Args({64, 64});

}  // namespace
