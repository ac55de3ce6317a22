/*
 * Checks the audio code from WAV decoding up to real mixing. The first tests feed
 * AudioClip::FromWav the committed click and WAV files built in memory. The next ones play clips
 * through a Runtime's Audio service and an AudioSource component, and read back what the
 * SilentOutput recorded. The last group opens a MixerOutput and asks SDL_mixer itself which
 * channels play what. SDL's audio state is global to the process, so those tests set the driver
 * hint before opening and reset it afterwards, and an output must be destroyed before the next one
 * can open.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Audio.h"
#include "engine/services/AudioClip.h"
#include "engine/services/AudioSource.h"
#include "engine/services/MixerOutput.h"
#include "engine/platform/Resources.h"
#include "engine/services/SilentOutput.h"

using namespace Engine;

namespace {

// What MakeWav writes into the format chunk. Nothing is checked here, so a test can describe a
// file that no decoder should take, such as one with zero channels.
struct WavFormat {
    uint16_t tag;  // 1 integer PCM, 3 float
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
};

// Appends the low 16 bits, least significant byte first as WAV wants, and drops the rest. Put32
// relies on that order: 0x12345678 comes out as 78 56 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}
// Reads exactly four characters with no length check, so the tag must have four; that is why "fmt
// " carries its trailing space.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

// Builds a whole WAV file in memory: RIFF header, format chunk, then the samples copied as they
// are. With withData false the file ends after the format chunk, which is different from a data
// chunk of length zero; RefusesBrokenData tries both.
std::vector<uint8_t> MakeWav(WavFormat format, const std::vector<uint8_t>& data, bool withData = true) {
    std::vector<uint8_t> out;
    // 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header come before the
    // samples.
    out.reserve(44 + data.size());
    PutTag(out, "RIFF");
    Put32(out, 0);  // patched below
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    // The size of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    Put32(out, 16);
    Put16(out, format.tag);
    Put16(out, format.channels);
    Put32(out, format.rate);
    // One sample for every channel. 16-bit stereo gives 2 * 16 / 8 = 4 bytes, so 48000 Hz needs
    // 192000 bytes per second.
    const uint32_t frameBytes = format.channels * format.bits / 8u;
    Put32(out, format.rate * frameBytes);
    Put16(out, frameBytes);
    Put16(out, format.bits);
    if (withData) {
        PutTag(out, "data");
        Put32(out, uint32_t(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    }
    // The RIFF size leaves out the tag and the size field itself, hence the 8. It is known only
    // now, so it overwrites the zero at bytes 4 to 7; a file with an empty data chunk gets 44 - 8
    // = 36.
    const uint32_t riffBytes = uint32_t(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = uint8_t(riffBytes >> (8 * i));
    return out;
}

// Samples in host byte order, which is WAV's little-endian order on every machine we build for.
template <typename Sample>
std::vector<uint8_t> Frames(int count, std::vector<Sample> frame) {
    // Repeats one frame count times, which makes a constant signal. 4800 frames of two int16_t
    // samples give 4800 * 4 = 19200 bytes.
    std::vector<uint8_t> out;
    for (int i = 0; i < count; ++i) {
        for (Sample s : frame) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(&s);
            out.insert(out.end(), bytes, bytes + sizeof(Sample));
        }
    }
    return out;
}

// Reads the click from the source tree. An ASSERT cannot be used in a function that returns a
// value, so a failed read is reported with EXPECT and yields an empty vector, which callers that
// index into the bytes must check for.
std::vector<uint8_t> ClickBytes() {
    auto bytes = Resources({DORVANE_SOURCE_ASSETS_DIR}).LoadBytes("sounds/click.wav");
    EXPECT_TRUE(bytes.ok()) << bytes.error().message;
    return bytes.ok() ? bytes.value() : std::vector<uint8_t>{};
}

// Loads and decodes the click anew on each call, so two calls give two separate clips. Returns
// null after reporting a failure.
std::shared_ptr<AudioClip> Click() {
    auto clip = AudioClip::FromWav(ClickBytes(), "click");
    EXPECT_TRUE(clip.ok()) << clip.error().message;
    return clip.ok() ? clip.value() : nullptr;
}

// A quiet square wave; tests that need sounds still playing make it outlast them.
std::shared_ptr<AudioClip> Tone(std::string name, double seconds) {
    // The cast drops any part of a frame before multiplying by the channels, so the vector always
    // holds whole frames.
    std::vector<int16_t> samples(std::size_t(seconds * AudioClip::kSampleRate) * AudioClip::kChannels);
    // The sign flips every 100 samples of the interleaved data. With two channels that is every 50
    // frames, about 441 Hz at 44.1 kHz, and far below full scale.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 100) % 2 ? 500 : -500;
    return std::make_shared<AudioClip>(std::move(name), std::move(samples));
}

}  // namespace

// --- clips ---

TEST(AudioClip, CommittedClickIsAShortSoftTick) {
    const auto click = Click();
    ASSERT_TRUE(click);
    EXPECT_EQ(click->name(), "click");
    EXPECT_NEAR(click->lengthSeconds(), 0.040, 0.002);
    // The samples are interleaved, so their number must be a whole multiple of the channels.
    ASSERT_EQ(click->samples().size(), click->frameCount() * AudioClip::kChannels);

    // Widened to int before abs, because -32768 has no positive counterpart in 16 bits.
    int peak = 0;
    for (int16_t s : click->samples()) peak = std::max(peak, std::abs(int(s)));
    // The peak in decibels relative to full scale. Within 1 dB of -6 means a peak of roughly 14600
    // to 18400; a silent clip gives minus infinity and fails.
    EXPECT_NEAR(20 * std::log10(peak / 32768.0), -6.0, 1.0);
    // Starts and ends near silence, so it does not pop.
    const auto samples = click->samples();
    EXPECT_LT(std::abs(samples.front()), 300);
    EXPECT_LT(std::abs(samples.back()), 300);
}

// Every case is a constant signal, so resampling should leave its level alone and one frame from
// the middle can stand for the clip, away from any filter effects at the ends.
TEST(AudioClip, ConvertsEveryFormatToStereo16BitAt44k) {
    struct Case {
        const char* label;
        WavFormat format;
        std::vector<uint8_t> data;
        double seconds;
        int left, right;  // expected mid-clip sample values
    };
    // The expected levels follow from each format's full scale: 0xC0 is 192, and (192 - 128) / 128
    // = 0.5, or 16384 in 16 bits; the float 0.25 becomes 0.25 * 32768 = 8192. A mono source must
    // appear in both channels, while the stereo case has opposite signs so that swapped channels
    // would show.
    const Case cases[] = {
        {"u8 mono 22.05 kHz", {1, 1, 22050, 8}, Frames<uint8_t>(2205, {0xC0}), 0.1, 16384, 16384},
        {"s16 stereo 48 kHz", {1, 2, 48000, 16}, Frames<int16_t>(4800, {8000, -8000}), 0.1, 8000, -8000},
        {"f32 mono 44.1 kHz", {3, 1, 44100, 32}, Frames<float>(441, {0.25f}), 0.01, 8192, 8192},
        {"s16 mono 44.1 kHz", {1, 1, 44100, 16}, Frames<int16_t>(441, {1000}), 0.01, 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto clip = AudioClip::FromWav(MakeWav(c.format, c.data), c.label);
        ASSERT_TRUE(clip.ok()) << clip.error().message;
        EXPECT_NEAR(clip.value()->lengthSeconds(), c.seconds, 0.001);
        const auto samples = clip.value()->samples();
        // Halving the frames before multiplying keeps the index on a left sample: 441 frames give
        // 220 * 2 = 440, where halving the 882 samples would land on a right one.
        const std::size_t mid = clip.value()->frameCount() / 2 * AudioClip::kChannels;
        // 330 is about one percent of full scale, room for rounding and the resampler.
        EXPECT_NEAR(samples[mid], c.left, 330);
        EXPECT_NEAR(samples[mid + 1], c.right, 330);
    }
}

// Each input must be turned down with an error that names the clip, so that a bad asset can be
// found from the message alone.
TEST(AudioClip, RefusesBrokenData) {
    const auto click = ClickBytes();
    // The cuts below copy from the front of these bytes and would run past the end of an empty
    // vector.
    ASSERT_FALSE(click.empty());
    auto cut = [&](std::size_t bytes) { return std::vector<uint8_t>(click.begin(), click.begin() + bytes); };
    const WavFormat mono16{1, 1, 44100, 16};
    std::vector<uint8_t> oversized = MakeWav(mono16, {});
    // A valid header padded with zeros to one byte over the limit, so the size is what sets it
    // apart from a short file.
    oversized.resize(AudioClip::kMaxFileBytes + 1);

    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
    };
    // The last case is about the decoded size. Its file is 44 + kMaxFileBytes - 64 bytes, 20 under
    // the file limit, but each 8-bit mono sample at 8 kHz grows to about 5.5 stereo 16-bit frames,
    // or 22 bytes.
    const Case cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}},
        {"header only", cut(12)},
        {"cut in the format chunk", cut(30)},
        {"cut in the samples", cut(click.size() / 2)},
        {"one byte short", cut(click.size() - 1)},
        {"no data chunk", MakeWav(mono16, {}, false)},
        {"no samples", MakeWav(mono16, {})},
        {"unknown encoding", MakeWav({0x2000, 1, 44100, 16}, Frames<int16_t>(100, {0}))},
        {"no channels", MakeWav({1, 0, 44100, 16}, Frames<int16_t>(100, {0}))},
        {"oversized", oversized},
        {"too long once converted",
         MakeWav({1, 1, 8000, 8}, std::vector<uint8_t>(AudioClip::kMaxFileBytes - 64, 0x80))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto clip = AudioClip::FromWav(c.bytes, c.label);
        ASSERT_FALSE(clip.ok());
        EXPECT_NE(clip.error().message.find(std::string("sound '") + c.label + "'"), std::string::npos)
            << clip.error().message;
    }
}

// --- the service ---

TEST(Audio, IsSilentByDefaultAndRecordsPlays) {
    Runtime runtime;
    Audio& audio = runtime.GetService<Audio>();
    // The output belongs to the service, so this pointer is good only until SetOutput replaces it.
    auto* silent = dynamic_cast<SilentOutput*>(&audio.output());
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(audio.output().description(), "silent");

    const auto click = Click();
    audio.PlayOneShot(click);
    // A null clip is skipped without a record, so the half-volume play below is the second entry
    // and not the third.
    audio.PlayOneShot(nullptr);
    audio.PlayOneShot(click, 0.5f);
    ASSERT_EQ(silent->playCount(), 2u);
    EXPECT_EQ(silent->plays()[0].clipName, "click");
    EXPECT_EQ(silent->plays()[0].volume, 1.0f);
    EXPECT_EQ(silent->plays()[1].volume, 0.5f);
}

TEST(Audio, ClampsTheVolume) {
    // NaN needs its own row because every ordered comparison with it is false, so a plain clamp
    // could let it through. It must come out as silence, while infinity is simply louder than
    // full.
    const float cases[][2] = {{-1.0f, 0.0f},
                              {0.0f, 0.0f},
                              {0.25f, 0.25f},
                              {1.0f, 1.0f},
                              {3.0f, 1.0f},
                              {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                              {std::numeric_limits<float>::infinity(), 1.0f}};
    Runtime runtime;
    Audio& audio = runtime.GetService<Audio>();
    // Casting a reference throws if the output is of another type, which ends the test as a
    // failure.
    auto& silent = dynamic_cast<SilentOutput&>(audio.output());
    const auto tone = Tone("tone", 0.01);
    for (const auto& [given, played] : cases) {
        audio.PlayOneShot(tone, given);
        ASSERT_FALSE(silent.plays().empty());
        EXPECT_EQ(silent.plays().back().volume, played) << "given " << given;
    }
    // Plays at volume zero reach the output too. Dropping inaudible sounds is left to the output,
    // as MixerOutput does.
    EXPECT_EQ(silent.playCount(), std::size(cases));
}

TEST(Audio, SetOutputReplacesTheOutputAndNullRestoresSilence) {
    Runtime runtime;
    Audio& audio = runtime.GetService<Audio>();
    const auto tone = Tone("tone", 0.01);
    audio.PlayOneShot(tone);

    auto own = std::make_unique<SilentOutput>();
    // Taken before the move, since own is empty afterwards. It is only valid until the output is
    // replaced again.
    SilentOutput* installed = own.get();
    audio.SetOutput(std::move(own));
    EXPECT_EQ(&audio.output(), installed);
    audio.PlayOneShot(tone);
    audio.PlayOneShot(tone);
    EXPECT_EQ(installed->playCount(), 2u);

    audio.SetOutput(nullptr);
    auto* fresh = dynamic_cast<SilentOutput*>(&audio.output());
    ASSERT_NE(fresh, nullptr);
    // An empty record shows that this is a new silent output and not the one installed above with
    // its two plays.
    EXPECT_EQ(fresh->playCount(), 0u);
}

TEST(SilentOutput, KeepsTheLatestRecordsAndCountsThemAll) {
    SilentOutput output;
    // Ten more than the record can hold, so the clips named 0 to 9 must drop out and the one named
    // 10 becomes the oldest. playCount still includes those that were dropped.
    const std::size_t total = SilentOutput::kMaxRecords + 10;
    for (std::size_t i = 0; i < total; ++i) output.Play(Tone(std::to_string(i), 0.001), 1.0f);
    EXPECT_EQ(output.playCount(), total);
    ASSERT_EQ(output.plays().size(), SilentOutput::kMaxRecords);
    EXPECT_EQ(output.plays().front().clipName, "10");
    EXPECT_EQ(output.plays().back().clipName, std::to_string(total - 1));
    output.Clear();
    EXPECT_EQ(output.playCount(), 0u);
    EXPECT_TRUE(output.plays().empty());
}

// --- the component ---

TEST(AudioSource, PlaysOnlyWhileActiveAndEnabled) {
    struct Case {
        const char* label;
        bool parentActive, selfActive, enabled;
        float sourceVolume, scale;
        float played;  // negative: nothing plays
    };
    // The source's volume is multiplied by the scale of the play and the product is clamped: 0.5 *
    // 0.5 = 0.25, and 2.0 * 1.0 comes out as 1.
    const Case cases[] = {
        {"active and enabled", true, true, true, 0.5f, 0.5f, 0.25f},
        {"louder than full", true, true, true, 2.0f, 1.0f, 1.0f},
        {"disabled", true, true, false, 1.0f, 1.0f, -1.0f},
        {"inactive object", true, false, true, 1.0f, 1.0f, -1.0f},
        {"inactive parent", false, true, true, 1.0f, 1.0f, -1.0f},
    };
    const auto click = Click();
    // A new Runtime for each case, so the record starts empty and its count belongs to this case
    // alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Runtime runtime;
        SceneObject& parent = runtime.CreateObject("parent");
        // Parented, so that switching off the parent must silence a child whose own flag is still
        // on.
        SceneObject& child = runtime.CreateObject("button", &parent.transform());
        auto& source = child.AddComponent<AudioSource>();
        source.volume = c.sourceVolume;
        source.SetEnabled(c.enabled);
        child.SetActive(c.selfActive);
        parent.SetActive(c.parentActive);

        source.PlayOneShot(click, c.scale);
        // Null must add nothing even when the source may play, which is why the count below is
        // exactly one.
        source.PlayOneShot(nullptr, c.scale);
        const auto& silent = dynamic_cast<const SilentOutput&>(runtime.GetService<Audio>().output());
        if (c.played < 0) {
            EXPECT_EQ(silent.playCount(), 0u);
        } else {
            ASSERT_EQ(silent.playCount(), 1u);
            EXPECT_EQ(silent.plays()[0].clipName, "click");
            EXPECT_FLOAT_EQ(silent.plays()[0].volume, c.played);
        }
    }
}

// --- the mixer ---

namespace {

// Never depends on the machine's sound card: the dummy driver unless a test says otherwise.
class MixerOutputTest : public ::testing::Test {
protected:
    // Override priority wins over a driver set in the environment, so the tests behave alike on
    // every machine.
    void SetUp() override { SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE); }
    // Puts the hint back to its default, also after a test that replaced it, so nothing carries
    // over into later tests.
    void TearDown() override { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }

    // Returns null after reporting a failure, so callers assert on the result before using it. The
    // output is moved out because a unique_ptr cannot be copied.
    static std::unique_ptr<MixerOutput> OpenOrFail() {
        auto output = MixerOutput::Open();
        EXPECT_TRUE(output.ok()) << output.error().message;
        return output.ok() ? std::move(output).value() : nullptr;
    }

    // The chunks of every playing channel, one entry per channel.
    static std::multiset<const Mix_Chunk*> PlayingChunks() {
        // A multiset, because several channels can play the same chunk and each has to be counted.
        std::multiset<const Mix_Chunk*> chunks;
        for (int channel = 0; channel < MixerOutput::kChannels; ++channel) {
            // Mix_GetChunk can still name a chunk on a channel that has finished, so only playing
            // channels are asked.
            if (Mix_Playing(channel)) chunks.insert(Mix_GetChunk(channel));
        }
        return chunks;
    }

    // Polls until no channel plays and gives up after five seconds, so a stuck device fails the
    // test instead of hanging it.
    static bool WaitUntilSilent() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (Mix_Playing(-1) > 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
};

}  // namespace

TEST_F(MixerOutputTest, QuickRepeatedPlaysOverlapAndCloseCleanly) {
    auto output = OpenOrFail();
    ASSERT_TRUE(output);
    EXPECT_EQ(output->driver(), "dummy");
    EXPECT_NE(output->description().find("dummy"), std::string_view::npos);
    EXPECT_FALSE(output->fellBackToDummy());
    // Passing -1 asks for the number of channels without changing it.
    EXPECT_EQ(Mix_AllocateChannels(-1), MixerOutput::kChannels);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    EXPECT_EQ(rate, AudioClip::kSampleRate) << "chunks are raw clip samples, so the mixer runs in their format";
    EXPECT_EQ(format, AUDIO_S16SYS);
    EXPECT_EQ(channels, AudioClip::kChannels);

    const auto click = Click();
    for (int i = 0; i < 3; ++i) output->Play(click, 1.0f);
    // At least two rather than three, since a slow machine may finish the first 40 ms click before
    // this line runs.
    EXPECT_GE(Mix_Playing(-1), 2);
    EXPECT_EQ(output->cachedClipCount(), 1u) << "one chunk serves every play of a clip";

    output.reset();
    // Zero means that no mixer is open. Together with the next check it shows that destroying the
    // output closes the device and shuts down SDL's audio subsystem.
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(MixerOutputTest, FallsBackToTheDummyDriverWhenTheDeviceFails) {
    // Replaces the hint from SetUp, so opening the chosen driver must fail first.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    // Starts before the output opens, because the message is logged during Open.
    Log::Capture log;
    auto output = OpenOrFail();
    ASSERT_TRUE(output);
    EXPECT_TRUE(output->fellBackToDummy());
    EXPECT_EQ(output->driver(), "dummy");
    EXPECT_EQ(log.Count(Log::Level::Info), 1u);
    EXPECT_TRUE(log.Contains(Log::Level::Info, "dummy")) << log.Text();
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIODRIVER), "no-such-driver") << "the caller's choice is kept";

    // The fallback must be able to play, not merely open.
    output->Play(Click(), 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(MixerOutputTest, OnlyOneCanBeOpenAtATime) {
    auto first = OpenOrFail();
    ASSERT_TRUE(first);
    EXPECT_FALSE(MixerOutput::Open().ok());
    // The first output has to be gone before the next can open; the one made below closes again at
    // the end of its statement.
    first.reset();
    EXPECT_TRUE(OpenOrFail());
}

TEST_F(MixerOutputTest, CutsTheOldestSoundWhenEveryChannelIsBusy) {
    auto output = OpenOrFail();
    ASSERT_TRUE(output);
    // Three separate clips, so that each has its own chunk and the chunks tell which sounds are
    // playing. Two seconds is long enough for none to end by itself during the test.
    const auto first = Tone("first", 2.0), middle = Tone("middle", 2.0), last = Tone("last", 2.0);

    output->Play(first, 1.0f);
    const auto firstChunks = PlayingChunks();
    ASSERT_EQ(firstChunks.size(), 1u);
    // Kept only to compare addresses, never to read, because the chunk's sound is about to be cut.
    const Mix_Chunk* firstChunk = *firstChunks.begin();
    // All within a millisecond or so, as in a burst of clicks.
    for (int i = 1; i < MixerOutput::kChannels; ++i) output->Play(middle, 1.0f);
    ASSERT_EQ(Mix_Playing(-1), MixerOutput::kChannels);

    output->Play(last, 1.0f);
    const auto now = PlayingChunks();
    EXPECT_EQ(now.size(), std::size_t(MixerOutput::kChannels));
    EXPECT_EQ(now.count(firstChunk), 0u) << "the oldest was cut";
    // What remains is the middle clip on all channels but one and the last clip on that one, so
    // two distinct chunks. Cutting a middle sound instead would leave three.
    EXPECT_EQ(std::set<const Mix_Chunk*>(now.begin(), now.end()).size(), 2u) << "the newest plays";
}

TEST_F(MixerOutputTest, AppliesEachPlaysVolume) {
    auto output = OpenOrFail();
    ASSERT_TRUE(output);
    const auto tone = Tone("tone", 5.0);
    output->Play(tone, 1.0f);
    output->Play(tone, 0.25f);
    output->Play(tone, 0.0f);  // inaudible: takes no channel
    std::multiset<int> volumes;
    for (int channel = 0; channel < MixerOutput::kChannels; ++channel) {
        // Passing -1 reads the channel's volume without setting it.
        if (Mix_Playing(channel)) volumes.insert(Mix_Volume(channel, -1));
    }
    // SDL_mixer's full volume is 128, so a quarter is 32. A third entry would mean that the silent
    // play took a channel. The multiset makes the order of the channels irrelevant.
    EXPECT_EQ(volumes, (std::multiset<int>{MIX_MAX_VOLUME / 4, MIX_MAX_VOLUME}));
}

TEST_F(MixerOutputTest, ReleasesAClipsDataOnceTheClipIsGoneAndItsSoundEnded) {
    auto output = OpenOrFail();
    ASSERT_TRUE(output);
    auto click = Click();
    const auto keep = Tone("kept", 0.01);
    output->Play(click, 1.0f);
    output->Play(keep, 1.0f);
    // Drops the test's own reference while the 40 ms click may still be sounding. The output must
    // keep the samples until the channel has finished with them.
    click.reset();
    output->Play(keep, 1.0f);
    EXPECT_EQ(output->cachedClipCount(), 2u) << "the click still sounds, so its data stays";

    ASSERT_TRUE(WaitUntilSilent());
    // The count is read after one more play, with the click both unreferenced and finished. Only
    // the kept tone, which the test still holds, should remain.
    output->Play(keep, 1.0f);
    EXPECT_EQ(output->cachedClipCount(), 1u);
}
