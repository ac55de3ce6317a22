// What one catalogue slot costs on the main thread once its download has arrived: the 160x320
// front view of a 64x64 and of a 64x32 skin.

#include <benchmark/benchmark.h>

#include "engine/gfx/Texture.h"
#include "screens/CatalogCanvas.h"

namespace {

void BM_FormattedSkin(benchmark::State& state) {
    const int height = int(state.range(0));
    Engine::Texture skin(64, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 64; ++x) skin.SetPixel32(x, y, {uint8_t(x * 4), uint8_t(y * 4), 90, 255});
    for (auto _ : state) {
        auto view = Main::View::CatalogCanvas::formattedSkin(skin);
        benchmark::DoNotOptimize(view->data().data());
    }
}
BENCHMARK(BM_FormattedSkin)->Arg(64)->Arg(32);

}  // namespace
