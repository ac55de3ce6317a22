#pragma once
// One 256-colour palette for a whole clip, so that an animated GIF keeps its colours steady from
// frame to frame. Pixels are counted at 6 bits a channel; the palette comes from a median cut of
// those counts (the box holding the most pixels over the widest spread is halved at its median,
// until there are 256), each entry the mean of its box. Frames map to it with a light ordered
// dither (a 4x4 Bayer pattern of at most 4 levels either way): smooth shading keeps no bands,
// flat colours stay flat, and a still background is the same in every frame.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class GifPalette {
public:
    static constexpr int kColors = 256;

    GifPalette();

    // Counts `pixels` RGB8 pixels (3 bytes each).
    void Add(const uint8_t* rgb, size_t pixels);
    // Builds the palette from everything counted; call once, after the last Add.
    void Build();

    // 0xAARRGGBB entries (alpha 255); unused entries are black.
    const std::array<uint32_t, kColors>& colors() const { return palette; }
    int size() const { return used; }
    // The entry nearest to a colour (no dither).
    uint8_t Index(uint8_t r, uint8_t g, uint8_t b);
    // A top-down RGB8 picture of width x height into palette indices, dithered.
    void Map(const uint8_t* rgb, int width, int height, uint8_t* indices);

private:
    static uint32_t Key(int r, int g, int b) { return uint32_t(((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2)); }
    uint8_t Nearest(uint32_t key);

    std::vector<uint32_t> counts;  // per key
    std::vector<uint16_t> lookup;  // per key: the nearest entry, found when first asked
    std::array<uint32_t, kColors> palette{};
    int used = 0;
};

}  // namespace Engine
