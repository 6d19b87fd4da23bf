/*
 * Checks how audio clips are read from WAV bytes and from files, and how built-in sounds are made
 * on request. The helpers put WAV files together in memory, so a malformed case can differ from a
 * good file in one chosen field. Bad input must give a clip that is empty but not null, plus a log
 * line, so callers need no null check. The built-in sounds come from registered makers that run
 * once, even when several threads ask while a preload is under way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../store/temp_folder.h"
#include "platform/audio/audio_clip.h"
#include "platform/log/log.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, the order WAV uses, whatever the machine's own order: 0x01020304
// becomes 04 03 02 01.
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Copies exactly four characters and no terminator, so the tag must have at least four; "fmt "
// needs its trailing space.
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// Describes one WAV file, with the sample data already encoded as bytes. Values other than -1 for
// the block alignment and data size go into the header as they are, even when they contradict the
// data.
struct WavShape {
    WavShape(int channels, int rate, int bits, Bytes data, int format = 1, int blockAlign = -1,
             std::int64_t dataSize = -1, bool extraChunkFirst = false)
        : channels(channels), rate(rate), bits(bits), data(std::move(data)), format(format),
          blockAlign(blockAlign), dataSize(dataSize), extraChunkFirst(extraChunkFirst) {}
    int channels;
    int rate;
    int bits;
    Bytes data;
    int format;
    int blockAlign;            // -1: the right value
    std::int64_t dataSize;     // -1: the real size
    bool extraChunkFirst;      // an odd-sized "LIST" chunk before "fmt "
};

Bytes MakeWav(const WavShape& w) {
    Bytes b;
    PutTag(b, "RIFF");
    Put32(b, 0);  // patched below
    PutTag(b, "WAVE");
    if (w.extraChunkFirst) {
        PutTag(b, "LIST");
        // The size says 3 though four bytes follow: RIFF pads odd chunks to an even length and
        // leaves the pad out of the size. A reader that steps over just 3 bytes would look for the
        // next tag one byte too early.
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // plus the pad byte
    }
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, static_cast<std::uint16_t>(w.format));
    Put16(b, static_cast<std::uint16_t>(w.channels));
    Put32(b, static_cast<std::uint32_t>(w.rate));
    Put32(b, static_cast<std::uint32_t>(w.rate * w.channels * w.bits / 8));
    // One frame holds a sample for each channel: 2 channels of 16 bits give 2 * 16 / 8 = 4 bytes.
    Put16(b, static_cast<std::uint16_t>(w.blockAlign >= 0 ? w.blockAlign : w.channels * w.bits / 8));
    Put16(b, static_cast<std::uint16_t>(w.bits));
    PutTag(b, "data");
    // The size travels as 64 bits, so 0xffffffff stays a large positive number and is not mistaken
    // for the -1 that asks for the real size.
    Put32(b, static_cast<std::uint32_t>(w.dataSize >= 0 ? w.dataSize : static_cast<std::int64_t>(w.data.size())));
    b.insert(b.end(), w.data.begin(), w.data.end());
    // The RIFF size leaves out the tag and the size field itself, hence the 8. It is filled in
    // last because the length is known only now.
    std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
    std::memcpy(&b[4], &riff, 4);
    return b;
}

// The cast keeps the bit pattern, so -1 is stored as the bytes FF FF.
Bytes Pcm16(std::initializer_list<std::int16_t> s) {
    Bytes b;
    for (std::int16_t v : s) Put16(b, static_cast<std::uint16_t>(v));
    return b;
}

// The input shape with the expected result. Frames count one sample per channel, so four stereo
// samples are two frames.
struct ValidCase {
    const char* name;
    WavShape wav;
    int channels;
    int frames;
    std::vector<std::int16_t> samples;
};

class WavValid : public ::testing::TestWithParam<ValidCase> {};

TEST_P(WavValid, DecodesToSixteenBitPcm) {
    const ValidCase& c = GetParam();
    auto clip = vd::AudioClip::FromWav(MakeWav(c.wav), c.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, c.channels);
    EXPECT_EQ(clip->sampleRate, c.wav.rate);
    EXPECT_EQ(clip->frameCount(), c.frames);
    // 8-bit samples are widened as (byte - 128) * 256, so 255 gives 32512 and 0 gives -32768. In
    // the half-frame case three stereo samples make one whole frame, and the 9 is dropped.
    EXPECT_EQ(clip->samples, c.samples);
    EXPECT_NEAR(clip->duration(), static_cast<double>(c.frames) / c.wav.rate, 1e-9);
}

// The last argument names the cases; GoogleTest wants these names unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Audio, WavValid,
    ::testing::Values(
        ValidCase{"Mono16", WavShape{1, 22050, 16, Pcm16({0, 32767, -32768, 5})}, 1, 4, {0, 32767, -32768, 5}},
        ValidCase{"Stereo16", WavShape{2, 44100, 16, Pcm16({1, -1, 300, -300})}, 2, 2, {1, -1, 300, -300}},
        // 8-bit WAV is unsigned around 128.
        ValidCase{"Mono8", WavShape{1, 11025, 8, {128, 255, 0, 129}}, 1, 4, {0, 127 * 256, -128 * 256, 256}},
        ValidCase{"Stereo8", WavShape{2, 8000, 8, {128, 0, 255, 128}}, 2, 2, {0, -32768, 32512, 0}},
        ValidCase{"TrailingHalfFrameIsDropped", WavShape{2, 8000, 16, Pcm16({7, 8, 9})}, 2, 1, {7, 8}},
        ValidCase{"OddChunkBeforeFormatIsSkipped",
                  WavShape{1, 8000, 16, Pcm16({42}), 1, -1, -1, true}, 1, 1, {42}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    Bytes bytes;
};

// The header keeps the sizes of the full file, as in a file whose end was lost.
Bytes Cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

// 52 bytes long: 12 of RIFF header, 24 of format chunk, 8 of data header and 8 of samples. Cutting
// at 10 ends inside the RIFF header, at 30 inside the format fields, and at 36 exactly before the
// data chunk.
Bytes Good() { return MakeWav(WavShape{1, 8000, 16, Pcm16({1, 2, 3, 4})}); }

class WavMalformed : public ::testing::TestWithParam<BadCase> {};

// The clip must exist even for unreadable bytes, and the log line must carry the name that was
// passed in, so the bad file can be found.
TEST_P(WavMalformed, GivesAnEmptyClipAndALogLine) {
    vd::Log::ClearCaptured();
    auto clip = vd::AudioClip::FromWav(GetParam().bytes, "bad.wav");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->empty());
    EXPECT_EQ(clip->frameCount(), 0);
    EXPECT_TRUE(vd::Log::CapturedContains("bad.wav"));
}

// The oversized data chunks test the bounds arithmetic: in 32 bits, the data offset 44 plus
// 0xffffffff wraps round to 43 and would look like a position inside the file.
INSTANTIATE_TEST_SUITE_P(
    Audio, WavMalformed,
    ::testing::Values(
        BadCase{"Nothing", {}},
        BadCase{"TruncatedRiffHeader", Cut(Good(), 10)},
        BadCase{"TruncatedFormatChunk", Cut(Good(), 30)},
        BadCase{"NotWave", [] { Bytes b = Good(); std::memcpy(&b[8], "AVI ", 4); return b; }()},
        BadCase{"DataSizePastTheEnd", MakeWav(WavShape{1, 8000, 16, Pcm16({1, 2}), 1, -1, 0x7ffffff0})},
        BadCase{"DataSizeAllOnes", MakeWav(WavShape{1, 8000, 16, Pcm16({1, 2}), 1, -1, 0xffffffff})},
        BadCase{"FormatSizePastTheEnd", [] { Bytes b = Good(); b[16] = 0xff; b[17] = 0xff; b[18] = 0xff; b[19] = 0xff; return b; }()},
        BadCase{"ZeroChannels", MakeWav(WavShape{0, 8000, 16, Pcm16({1, 2})})},
        BadCase{"SixChannels", MakeWav(WavShape{6, 8000, 16, Pcm16({1, 2, 3, 4, 5, 6})})},
        BadCase{"TwentyFourBit", MakeWav(WavShape{1, 8000, 24, {1, 2, 3}})},
        BadCase{"ZeroSampleRate", MakeWav(WavShape{1, 0, 16, Pcm16({1, 2})})},
        BadCase{"WrongBlockAlign", MakeWav(WavShape{1, 8000, 16, Pcm16({1, 2}), 1, 7})},
        BadCase{"FloatFormat", MakeWav(WavShape{1, 8000, 16, Pcm16({1, 2}), 3})},
        BadCase{"NoDataChunk", Cut(Good(), 36)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClipFiles, LoadTellsFormatsApartAndSurvivesBadFiles) {
    vd::test::TempFolder dir;
    auto write = [&](const std::string& name, const Bytes& b) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed to Load.
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
        return dir / name;
    };
    auto wav = vd::AudioClip::Load(write("tick.wav", Good()));
    EXPECT_EQ(wav->frameCount(), 4);

    vd::Log::ClearCaptured();
    // Starts with the Ogg signature but holds no sound. The log has to mention Ogg, which shows
    // that the file was not treated as a WAV.
    Bytes fakeOgg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
    EXPECT_TRUE(vd::AudioClip::Load(write("broken.ogg", fakeOgg))->empty());
    EXPECT_TRUE(vd::Log::CapturedContains("Ogg"));
    EXPECT_TRUE(vd::AudioClip::Load(write("text.wav", {'h', 'i'}))->empty());
    EXPECT_TRUE(vd::AudioClip::Load(dir / "missing.wav")->empty());
    EXPECT_TRUE(vd::Log::CapturedContains("cannot open"));
}

// --- sounds the program makes itself ---

TEST(BuiltinClips, AreMadeOnceOnFirstUseByTheirRegisteredMakerAndUnknownNamesAreEmpty) {
    // Counts the maker's runs: registering and listing names must leave it at 0, and two requests
    // must raise it to just 1.
    int made = 0;
    vd::AudioClip::RegisterBuiltin("test_beep", [&made] {
        ++made;
        auto clip = std::make_unique<vd::AudioClip>();
        clip->name = "test_beep";
        clip->channels = 1;
        clip->sampleRate = 8000;
        clip->samples.assign(800, 1000);
        return clip;
    });
    auto names = vd::AudioClip::BuiltinNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "test_beep"), names.end());
    EXPECT_EQ(made, 0) << "nothing is made before it is asked for";
    auto first = vd::AudioClip::Builtin("test_beep");
    // Compares addresses, so an equal copy would not pass; both requests must give the same clip.
    EXPECT_EQ(first.get(), vd::AudioClip::Builtin("test_beep").get());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(first->frameCount(), 800);
    vd::Log::ClearCaptured();
    EXPECT_TRUE(vd::AudioClip::Builtin("tuba")->empty());
    EXPECT_TRUE(vd::Log::CapturedContains("tuba"));
    vd::AudioClip::RegisterBuiltin("test_silence", [] { return std::unique_ptr<vd::AudioClip>(); });
    EXPECT_TRUE(vd::AudioClip::Builtin("test_silence")->empty()) << "a maker that fails gives an empty clip";
}

TEST(BuiltinClips, PreloadedOffThreadEachIsMadeOnceAndEveryCallerGetsTheSameClip) {
    // Callers on several threads while the preloader is still at work: none makes a sound a
    // second time, and none is handed one still being written.
    const std::vector<std::string> names = {"test_slow_a", "test_slow_b", "test_slow_c"};
    // Atomic because makers can run on the preloading thread and on the callers' threads at the
    // same time.
    std::atomic<int> made{0};
    for (const std::string& name : names) {
        vd::AudioClip::RegisterBuiltin(name, [&made, name] {
            // The delay keeps the preloader busy while the callers start, so that their requests
            // overlap with its work.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++made;
            auto clip = std::make_unique<vd::AudioClip>();
            clip->name = name;
            clip->channels = 1;
            clip->sampleRate = 8000;
            clip->samples.assign(400, 500);
            return clip;
        });
    }
    vd::AudioClip::PreloadBuiltins();
    std::vector<std::vector<const vd::AudioClip*>> seen(4);
    std::vector<std::thread> callers;
    for (std::size_t t = 0; t < seen.size(); ++t) {
        callers.emplace_back([&, t] {
            for (std::size_t k = 0; k < names.size(); ++k) {
                // The threads begin at different names: thread 1 asks for b, c, a. Some therefore
                // want a clip that the preloader has not reached yet.
                auto clip = vd::AudioClip::Builtin(names[(k + t) % names.size()]);
                // A clip without its full 400 frames is noted as null, which fails the comparison
                // after the join. Each thread writes to its own list, so no lock is needed.
                seen[t].push_back(clip->frameCount() == 400 ? clip.get() : nullptr);
            }
        });
    }
    // The lists are read only after all callers have finished.
    for (std::thread& c : callers) c.join();
    EXPECT_EQ(made.load(), 3);
    for (std::size_t k = 0; k < names.size(); ++k) {
        const vd::AudioClip* clip = vd::AudioClip::Builtin(names[k]).get();
        // Undoes the rotation to find where thread t asked for name k. For k = 0 and t = 1 this is
        // (0 + 3 - 1) % 3 = 2, and position 2 of thread 1 was indeed name (2 + 1) % 3 = 0. Adding
        // the size first keeps the unsigned result from dropping below zero, which holds for t up
        // to 3.
        for (std::size_t t = 0; t < seen.size(); ++t) EXPECT_EQ(seen[t][(k + names.size() - t) % names.size()], clip) << names[k];
    }
}

}  // namespace
