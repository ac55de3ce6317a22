/*
 * Reduces a clip's colours to one palette and turns its frames into palette indices. Add counts
 * pixels by 18-bit key, Build splits the colours found into boxes and averages each into an entry,
 * and Map and Index then look up the nearest entry. Each lookup is remembered per key, and Build
 * does not clear those answers, so the order is all Adds, one Build, then lookups. Lookups write
 * to that table, so threads must not share an instance without a lock.
 */
#include "engine/services/GifPalette.h"

#include <algorithm>
#include <limits>

namespace Engine {

namespace {

// One slot for each key: three channels of 6 bits make 262144.
constexpr uint32_t kKeys = 1u << 18;
// Outside the entry numbers 0 to 255, so it cannot be mistaken for a stored answer.
constexpr uint16_t kUnknown = 0xFFFF;

// Thresholds 0..15 of the 4x4 Bayer pattern.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

struct Entry {
    uint32_t key;
    uint32_t count;
    std::array<int, 3> rgb;  // 8-bit
};

// Undoes Key by repeating the top bits in the low ones, so the range stays full: 0 gives 0, 32
// gives 130 and 63 gives 255.
std::array<int, 3> Expand(uint32_t key) {
    int r = int(key >> 12) & 63, g = int(key >> 6) & 63, b = int(key) & 63;
    return {(r << 2) | (r >> 4), (g << 2) | (g >> 4), (b << 2) | (b >> 4)};
}

// A run of entries [first, end) of one box.
struct Box {
    size_t first;
    size_t end;
    uint64_t pixels = 0;
    int axis = 0;    // the widest channel
    int spread = 0;  // its range

    void Measure(const std::vector<Entry>& entries) {
        std::array<int, 3> low{255, 255, 255}, high{0, 0, 0};
        pixels = 0;
        for (size_t i = first; i < end; ++i) {
            pixels += entries[i].count;
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], entries[i].rgb[c]);
                high[c] = std::max(high[c], entries[i].rgb[c]);
            }
        }
        // Below any real range, so the first channel is taken even if no channel varies. On a tie
        // the earlier channel wins.
        spread = -1;
        for (int c = 0; c < 3; ++c) {
            if (high[c] - low[c] > spread) {
                spread = high[c] - low[c];
                axis = c;
            }
        }
    }
    bool splittable() const { return end - first > 1; }
    // Weighs pixels against spread: 1000 pixels over a spread of 19 score 20000 and go before 150
    // pixels over 99, which score 15000.
    uint64_t priority() const { return pixels * uint64_t(spread + 1); }
};

}  // namespace

GifPalette::GifPalette() : counts(kKeys, 0), lookup(kKeys, kUnknown) {}

void GifPalette::Add(const uint8_t* rgb, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i, rgb += 3) ++counts[Key(rgb[0], rgb[1], rgb[2])];
}

void GifPalette::Build() {
    std::vector<Entry> entries;
    for (size_t key = 0; key < counts.size(); ++key) {
        if (counts[key] > 0) entries.push_back({uint32_t(key), counts[key], Expand(uint32_t(key))});
    }
    palette.fill(0xFF000000u);
    used = 0;
    // With nothing counted, size() stays 0 and lookups return entry 0, which is black.
    if (entries.empty()) return;

    std::vector<Box> boxes;
    boxes.push_back({0, entries.size()});
    boxes.back().Measure(entries);
    while (boxes.size() < size_t(kColors)) {
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            // A box of one colour scores 0 and a splittable one at least 1, so a single-colour box
            // wins only when none can be split. The loop then ends early, with one entry per
            // counted colour.
            return (a.splittable() ? a.priority() : 0) < (b.splittable() ? b.priority() : 0);
        });
        if (!widest->splittable()) break;
        Box box = *widest;
        auto begin = entries.begin() + std::ptrdiff_t(box.first);
        auto end = entries.begin() + std::ptrdiff_t(box.end);
        const int axis = box.axis;
        std::sort(begin, end, [axis](const Entry& a, const Entry& b) {
            // Equal channel values are ordered by key, since std::sort is not stable and the cut
            // should be the same on every platform.
            return a.rgb[axis] != b.rgb[axis] ? a.rgb[axis] < b.rgb[axis] : a.key < b.key;
        });
        // Halve at the pixel median, keeping at least one entry on each side.
        uint64_t half = box.pixels / 2, seen = 0;
        size_t cut = box.first + 1;
        // With counts 5, 1, 1, 1 half is 4, so the cut falls after the first entry. With 1, 1, 1,
        // 5 the loop stops before the last entry, which stays alone in the upper box.
        for (size_t i = box.first; i + 1 < box.end; ++i) {
            seen += entries[i].count;
            cut = i + 1;
            if (seen >= half) break;
        }
        Box lower{box.first, cut}, upper{cut, box.end};
        lower.Measure(entries);
        upper.Measure(entries);
        *widest = lower;
        // Comes after the write through widest, because push_back may reallocate and invalidate
        // that iterator.
        boxes.push_back(upper);
    }

    for (const Box& box : boxes) {
        uint64_t sum[3] = {0, 0, 0};
        for (size_t i = box.first; i < box.end; ++i) {
            for (int c = 0; c < 3; ++c) sum[c] += uint64_t(entries[i].rgb[c]) * entries[i].count;
        }
        uint32_t rgb[3];
        // Adding half the divisor rounds to nearest: 101 once and 105 twice sum to 311, and (311 +
        // 1) / 3 is 104.
        for (int c = 0; c < 3; ++c) rgb[c] = uint32_t((sum[c] + box.pixels / 2) / std::max<uint64_t>(box.pixels, 1));
        palette[size_t(used++)] = 0xFF000000u | (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
    }

}

uint8_t GifPalette::Nearest(uint32_t key) {
    if (lookup[key] != kUnknown) return uint8_t(lookup[key]);
    const std::array<int, 3> rgb = Expand(key);
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int n = 0; n < used; ++n) {
        int dr = int((palette[size_t(n)] >> 16) & 255) - rgb[0];
        int dg = int((palette[size_t(n)] >> 8) & 255) - rgb[1];
        int db = int(palette[size_t(n)] & 255) - rgb[2];
        // Green differences weigh most and blue least, roughly as the eye sees them. The largest
        // sum, 9 * 255 * 255, fits an int.
        int distance = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = n;
        }
    }
    lookup[key] = uint16_t(best);
    return uint8_t(best);
}

uint8_t GifPalette::Index(uint8_t r, uint8_t g, uint8_t b) { return Nearest(Key(r, g, b)); }

void GifPalette::Map(const uint8_t* rgb, int width, int height, uint8_t* indices) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, rgb += 3) {
            // In quarter levels: -3.75 .. +3.75 levels.
            const int offset2 = kBayer[y & 3][x & 3] * 2 - 15;
            // Adding 2 before dividing by 4 rounds: 100 becomes 96 at threshold 0 and 104 at
            // threshold 15. The clamp matters because Key expects 0 to 255; a value outside would
            // spill into another channel's bits.
            auto channel = [offset2](uint8_t value) { return std::clamp((int(value) * 4 + offset2 + 2) / 4, 0, 255); };
            *indices++ = Nearest(Key(channel(rgb[0]), channel(rgb[1]), channel(rgb[2])));
        }
    }
}

}  // namespace Engine
