// Clips encoded on the worker thread, read back: MP4 through the app's own VideoDecoder, GIF by
// walking its blocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/services/GifPalette.h"
#include "engine/services/VideoDecoder.h"
#include "engine/services/VideoEncoder.h"
#include "support/TempFolder.h"

namespace Engine {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kFrames = 30;

// Frame k: red on the left, blue on the right, a white bar that moves down with k.
VideoEncoder::Frame MakeFrame(int k, int width = kWidth, int height = kHeight) {
    // Four bytes a pixel: a 64x48 frame takes 12288 bytes, the size an encoder set up for 64x48
    // expects.
    auto rgba = std::make_shared<std::vector<uint8_t>>(size_t(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = rgba->data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
            // The bar is four rows high and starts over when it runs out of positions. At height
            // 48 there are 12 of them, so frame 20 has it at position 8, rows 32 to 35.
            bool bar = y / 4 == k % (height / 4);
            p[0] = bar ? 255 : (x < width / 2 ? 220 : 20);
            p[1] = bar ? 255 : 20;
            p[2] = bar ? 255 : (x < width / 2 ? 20 : 220);
            p[3] = 255;
        }
    }
    return rgba;
}

// Takes one clip through a VideoEncoder: Start, PushAll, the encoder's Finish, then WaitForEnd. A
// size other than the default must be set before Start, which copies it into the options. The
// callbacks capture the rig's address, so a started rig must stay where it is.
struct EncoderRig {
    Runtime runtime;
    TempFolder folder;
    std::unique_ptr<VideoEncoder> encoder;
    std::vector<std::pair<int, int>> progress;
    // Empty until an outcome is delivered. After that the inner Result tells success from failure,
    // so *finished tests for success and **finished is the path.
    std::optional<Result<std::filesystem::path>> finished;

    int width = kWidth;
    int height = kHeight;

    void Start(VideoFormat format, const std::string& name, int frames = kFrames, bool useX264 = true) {
        VideoEncoderOptions options;
        options.path = folder.Path() / name;
        options.format = format;
        options.width = width;
        options.height = height;
        options.frames = frames;
        options.useX264 = useX264;
        encoder = std::make_unique<VideoEncoder>(
            runtime.mainThreadShared(), options, [this](int done, int total) { progress.emplace_back(done, total); },
            [this](const Result<std::filesystem::path>& outcome) { finished = outcome; });
    }

    // Pushes every frame as room comes, the way the recorder does from its frames.
    void PushAll(int frames = kFrames) {
        // A refused Push does not advance k, so the same frame is built and offered again after a
        // step. Call this only while the encoder still accepts frames: after Cancel every Push is
        // refused and the loop would not end.
        for (int k = 0; k < frames;) {
            if (encoder->Push(MakeFrame(k, width, height))) {
                ++k;
            } else {
                runtime.Step(0.01f);
            }
        }
    }

    // The outcome is delivered on the main thread, so the runtime has to be stepped for finished
    // to be set. The sleep leaves the worker time to encode. After 3000 turns, at least six
    // seconds, it gives up and returns false.
    bool WaitForEnd() {
        for (int n = 0; n < 3000 && !finished; ++n) {
            runtime.Step(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return finished.has_value();
    }

    // Counts the direct entries of the folder; a default-constructed directory iterator is the
    // end. A leftover temporary file therefore raises the count.
    size_t FilesInFolder() const {
        return size_t(std::distance(std::filesystem::directory_iterator(folder.Path()), {}));
    }
};

// The images, loop count and every colour table of a GIF file.
struct GifFacts {
    // A loop count of -1 means that no loop extension was found, which differs from 0, loop
    // forever.
    int width = 0, height = 0, images = 0, loops = -1;
    std::vector<std::array<uint8_t, 3>> colors;
};

// Walks the file block by block without decompressing pixels. Without the GIF89a signature the
// facts keep their defaults, and an unknown block ends the walk with what was gathered so far.
GifFacts ReadGif(const std::string& bytes) {
    GifFacts facts;
    // Reading past the end gives 0, so a file that was cut short ends the walk and causes no
    // access outside the string.
    auto u8 = [&](size_t at) { return at < bytes.size() ? uint8_t(bytes[at]) : uint8_t(0); };
    // GIF stores 16-bit numbers with the low byte first.
    auto u16 = [&](size_t at) { return int(u8(at) | (u8(at + 1) << 8)); };
    if (bytes.compare(0, 6, "GIF89a") != 0) return facts;
    facts.width = u16(6);
    facts.height = u16(8);
    // The signature takes 6 bytes and the screen descriptor 7, so the global colour table, if
    // there is one, starts at 13. Its flags are byte 10.
    size_t at = 13;
    auto table = [&](uint8_t flags) {
        if (!(flags & 0x80)) return;
        // The low three bits n stand for 2^(n+1) entries of three bytes. With n = 7 that is 256
        // entries, and the position moves on by 768 bytes.
        size_t entries = size_t(2) << (flags & 7);
        for (size_t i = 0; i < entries; ++i) facts.colors.push_back({u8(at + 3 * i), u8(at + 3 * i + 1), u8(at + 3 * i + 2)});
        at += 3 * entries;
    };
    // Skips a chain of data blocks, each led by its length. A length of zero ends the chain, and
    // the last increment steps over that zero.
    auto skipBlocks = [&] {
        while (at < bytes.size() && u8(at) != 0) at += size_t(u8(at)) + 1;
        ++at;
    };
    table(u8(10));
    while (at < bytes.size()) {
        uint8_t kind = u8(at++);
        if (kind == 0x3B) break;
        if (kind == 0x21) {
            uint8_t label = u8(at++);
            // The position is at the length byte of the name block. The 11 characters follow it,
            // then the length and id bytes of the next block, which puts the loop count at offset
            // 14.
            if (label == 0xFF && bytes.compare(at + 1, 11, "NETSCAPE2.0") == 0) facts.loops = u16(at + 14);
            skipBlocks();
        } else if (kind == 0x2C) {
            // An image descriptor has eight bytes of position and size and then the flags. A
            // colour table of the image's own may follow, and its entries are collected too.
            uint8_t flags = u8(at + 8);
            at += 9;
            table(flags);
            ++at;  // LZW code size
            skipBlocks();
            ++facts.images;
        } else {
            break;
        }
    }
    return facts;
}

TEST(VideoEncoder, Mp4HoldsEveryFrameAtItsEvenSizeAndColours) {
    const struct {
        // Odd sizes are rounded down to even ones: 65x47 is read back as 64x46.
        int width, height;
        bool useX264;
        int outWidth, outHeight;
        const char* sampleEntry;  // the MP4's name of the codec
    } cases[] = {{64, 48, true, 64, 48, "avc1"}, {65, 47, true, 64, 46, "avc1"}, {64, 48, false, 64, 48, "mp4v"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.useX264 ? " libx264" : " mpeg4"));
        EncoderRig rig;
        rig.width = c.width;
        rig.height = c.height;
        rig.Start(VideoFormat::Mp4, "clip.mp4", kFrames, c.useX264);
        rig.PushAll();
        rig.encoder->Finish();
        ASSERT_TRUE(rig.WaitForEnd());
        ASSERT_TRUE(*rig.finished) << rig.finished->error().message;
        const auto path = rig.folder.Path() / "clip.mp4";
        EXPECT_EQ(**rig.finished, path);
        EXPECT_EQ(rig.FilesInFolder(), 1u) << "no temporary file is left";
        // The codec's name is stored as plain text in the file, so a byte search shows that
        // useX264 really chose the codec.
        EXPECT_NE(TempFolder::ReadAll(path).find(c.sampleEntry), std::string::npos);
        ASSERT_FALSE(rig.progress.empty());
        EXPECT_EQ(rig.progress.back(), std::make_pair(kFrames, kFrames));

        VideoDecoder decoder;
        ASSERT_TRUE(decoder.Open(path, VideoLimits{}));
        EXPECT_EQ(decoder.info().width, c.outWidth);
        EXPECT_EQ(decoder.info().height, c.outHeight);
        EXPECT_NEAR(decoder.info().frameRate, 30.0, 0.01);
        VideoFrame frame;
        int count = 0;
        while (true) {
            auto next = decoder.Next(frame);
            ASSERT_TRUE(next) << next.error().message;
            // Next has three outcomes: an error, true with a frame filled in, and false at the end
            // of the clip.
            if (!*next) break;
            if (count == 20) {
                // Bottom row first: row 2 from the bottom, away from the bar (near the top).
                const size_t row = size_t(2) * size_t(c.outWidth);
                // The samples lie 8 pixels in from the left edge and at x = 56 of 64, well away
                // from the change of colour in the middle, where lossy coding would blend red and
                // blue.
                const uint8_t* left = frame.rgba.data() + (row + 8) * 4;
                const uint8_t* right = frame.rgba.data() + (row + size_t(c.outWidth) - 8) * 4;
                EXPECT_NEAR(left[0], 220, 16);
                EXPECT_NEAR(left[2], 20, 16);
                EXPECT_NEAR(right[0], 20, 16);
                EXPECT_NEAR(right[2], 220, 16);
            }
            ++count;
        }
        EXPECT_EQ(count, kFrames);
    }
}

TEST(VideoEncoder, GifLoopsForeverWithOnePaletteThatHoldsTheClipsColours) {
    EncoderRig rig;
    rig.Start(VideoFormat::Gif, "clip.gif");
    rig.PushAll();
    rig.encoder->Finish();
    ASSERT_TRUE(rig.WaitForEnd());
    ASSERT_TRUE(*rig.finished) << rig.finished->error().message;
    EXPECT_EQ(rig.FilesInFolder(), 1u);
    // A GIF counts to twice the number of frames, here 60, while an MP4 counts to 30. Progress has
    // to be read against the total passed with it.
    EXPECT_EQ(rig.progress.back(), std::make_pair(2 * kFrames, 2 * kFrames));

    GifFacts gif = ReadGif(TempFolder::ReadAll(rig.folder.Path() / "clip.gif"));
    EXPECT_EQ(gif.width, kWidth);
    EXPECT_EQ(gif.height, kHeight);
    EXPECT_EQ(gif.images, kFrames);
    EXPECT_EQ(gif.loops, 0) << "0 loops forever";
    auto has = [&](int r, int g, int b) {
        for (const auto& c : gif.colors) {
            // The tolerance of 8 per channel allows for palette entries that are not exactly the
            // source colours.
            if (std::abs(c[0] - r) <= 8 && std::abs(c[1] - g) <= 8 && std::abs(c[2] - b) <= 8) return true;
        }
        return false;
    };
    EXPECT_TRUE(has(220, 20, 20));
    EXPECT_TRUE(has(20, 20, 220));
    EXPECT_TRUE(has(255, 255, 255));
}

TEST(VideoEncoder, CancelLeavesNoFileAndDeliversNothing) {
    for (VideoFormat format : {VideoFormat::Mp4, VideoFormat::Gif}) {
        EncoderRig rig;
        rig.Start(format, "clip");
        // Ten of the 30 announced frames are pushed and Finish is not called, so the clip is still
        // unfinished when it is cancelled.
        rig.PushAll(10);
        rig.encoder->Cancel();
        EXPECT_FALSE(rig.encoder->Push(MakeFrame(11)));
        // Stepping before and after the encoder is destroyed runs whatever was queued for the main
        // thread, so a late delivery would show up in finished.
        rig.runtime.Step(0.01f);
        rig.encoder.reset();
        rig.runtime.Step(0.01f);
        EXPECT_FALSE(rig.finished.has_value());
        EXPECT_EQ(rig.FilesInFolder(), 0u);
    }
}

TEST(VideoEncoder, ACancelAfterTheFileIsNamedButBeforeItIsDeliveredRemovesIt) {
    EncoderRig rig;
    rig.Start(VideoFormat::Gif, "clip.gif", 4);
    rig.PushAll(4);
    rig.encoder->Finish();
    // The main thread does not drain here: the worker names the file, its delivery waits.
    const auto target = rig.folder.Path() / "clip.gif";
    // Since the runtime is not stepped, finished cannot be set yet, and the file's appearance is
    // the one sign that the worker is done.
    for (int n = 0; n < 3000 && !std::filesystem::exists(target); ++n)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(std::filesystem::exists(target));
    rig.encoder->Cancel();
    // This step runs the waiting delivery, which must notice the cancel and not call back.
    rig.runtime.Step(0.01f);
    EXPECT_FALSE(rig.finished.has_value());
    EXPECT_EQ(rig.FilesInFolder(), 0u);
}

TEST(VideoEncoder, TheFileStaysOnceDeliveredWhateverFollows) {
    EncoderRig rig;
    rig.Start(VideoFormat::Gif, "clip.gif", 4);
    rig.PushAll(4);
    rig.encoder->Finish();
    ASSERT_TRUE(rig.WaitForEnd());
    ASSERT_TRUE(*rig.finished);
    // Delivery hands the file over: destroying the encoder afterwards must not delete it.
    rig.encoder.reset();
    EXPECT_TRUE(std::filesystem::exists(rig.folder.Path() / "clip.gif"));
}

TEST(VideoEncoder, AFrameOfAnotherSizeFailsTheClipAndRemovesIt) {
    EncoderRig rig;
    rig.Start(VideoFormat::Mp4, "clip.mp4");
    ASSERT_TRUE(rig.encoder->Push(MakeFrame(0)));
    // Push accepts a buffer of 16 bytes where 12288 are due. The mismatch is reported later as the
    // clip's outcome, so a true result from Push does not mean that the frame was valid.
    ASSERT_TRUE(rig.encoder->Push(std::make_shared<std::vector<uint8_t>>(16, uint8_t(0))));
    rig.encoder->Finish();
    ASSERT_TRUE(rig.WaitForEnd());
    ASSERT_FALSE(*rig.finished);
    EXPECT_NE(rig.finished->error().message.find("64x48"), std::string::npos) << rig.finished->error().message;
    EXPECT_EQ(rig.FilesInFolder(), 0u);
}

TEST(GifPalette, KeepsFewColoursExactlyAndFlatAreasStayFlatUnderTheDither) {
    const uint8_t colors[][3] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 255}};
    std::vector<uint8_t> rgb;
    // n / 16 picks the colour, and Map reads the pixels as 4 wide and 16 high, so one colour fills
    // four full rows.
    for (int n = 0; n < 64; ++n) rgb.insert(rgb.end(), colors[n / 16], colors[n / 16] + 3);  // 4 flat 4x4 blocks
    GifPalette palette;
    // The order is Add, Build, Map. The count is in pixels, not bytes: 64 pixels are 192 bytes.
    palette.Add(rgb.data(), 64);
    palette.Build();
    ASSERT_EQ(palette.size(), 4);
    std::vector<uint8_t> indices(64);
    palette.Map(rgb.data(), 4, 16, indices.data());
    for (int n = 0; n < 64; ++n) {
        const uint8_t* c = colors[n / 16];
        // An entry holds red, green and blue in its low 24 bits, so pure red is 0xFF0000. The mask
        // leaves the top byte out of the comparison.
        EXPECT_EQ(palette.colors()[indices[size_t(n)]] & 0xFFFFFFu, uint32_t(c[0] << 16 | c[1] << 8 | c[2])) << n;
    }
}

TEST(GifPalette, ASmoothGradientSharesTheEntriesWithLittleErrorAndNoBands) {
    // A two-channel gradient of 4096 colours, 64 wide.
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) rgb.insert(rgb.end(), {uint8_t(x * 4), uint8_t(y * 4), 128});
    }
    GifPalette palette;
    palette.Add(rgb.data(), 64 * 64);
    palette.Build();
    EXPECT_EQ(palette.size(), GifPalette::kColors);
    std::vector<uint8_t> indices(64 * 64);
    palette.Map(rgb.data(), 64, 64, indices.data());
    int worst = 0;
    double rowError = 0.0;  // the mean red error along row 10: a dither averages out, a band does not
    for (size_t i = 0; i < indices.size(); ++i) {
        uint32_t c = palette.colors()[indices[i]];
        int dr = int((c >> 16) & 255) - rgb[i * 3];
        worst = std::max({worst, std::abs(dr), std::abs(int((c >> 8) & 255) - rgb[i * 3 + 1]),
                          std::abs(int(c & 255) - rgb[i * 3 + 2])});
        // Pixels 640 to 703 form row 10. The sign of dr is kept so that errors up and down cancel,
        // whereas worst takes absolute values.
        if (i / 64 == 10) rowError += dr / 64.0;
    }
    EXPECT_LE(worst, 20);
    EXPECT_LE(std::abs(rowError), 4.0);
}

}  // namespace
}  // namespace Engine
