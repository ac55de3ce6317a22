#pragma once
// One 256-colour palette for a whole clip, so that an animated GIF keeps its colours steady from
// frame to frame. Pixels are counted at 5-6-5 bits; the palette comes from a median cut of those
// counts (the box holding the most pixels over the widest spread is halved at its median, until
// there are 256), each entry the mean of its box, and every colour seen maps to its nearest entry.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class GifPalette {
public:
    static constexpr int kColors = 256;

    // The 5-6-5 key of an RGB colour.
    static uint16_t Key(uint8_t r, uint8_t g, uint8_t b) {
        return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }

    GifPalette();

    // Counts `pixels` RGBA8 pixels (alpha ignored) and writes their keys to `keys`.
    void Add(const uint8_t* rgba, size_t pixels, uint16_t* keys);
    // Builds the palette from everything counted; call once, after the last Add.
    void Build();

    // 0xAARRGGBB entries (alpha 255); unused entries are black.
    const std::array<uint32_t, kColors>& colors() const { return palette; }
    int size() const { return used; }
    // The palette index of a key counted before Build.
    uint8_t Index(uint16_t key) const { return lookup[key]; }

private:
    std::vector<uint32_t> counts;  // per key
    std::vector<uint8_t> lookup;   // per key
    std::array<uint32_t, kColors> palette{};
    int used = 0;
};

}  // namespace Engine
