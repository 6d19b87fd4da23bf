/*
 * Measures the built-in sounds straight from their 16-bit samples, without playing them. The
 * fixture registers the bank, then each test fetches clips by name and checks loudness, clipping,
 * length, or the jump between neighbouring samples. Loops are judged by the step from last sample
 * to first, one-shots by how close to zero they begin and end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "content/sound_bank.h"
#include "platform/audio/audio_clip.h"

namespace {

class SoundBankTest : public ::testing::Test {
protected:
    // Runs before each test, so registration is repeated when several tests share a process.
    void SetUp() override { vd::RegisterSoundBank(); }
};

// Largest jump between neighbours. The subtraction is done in int, so even a swing from -32768 to
// 32767 does not overflow.
double MaxStep(const vd::AudioClip& c) {
    int max = 0;
    for (std::size_t i = 1; i < c.samples.size(); ++i) max = std::max(max, std::abs(c.samples[i] - c.samples[i - 1]));
    return max;
}
// The jump heard when a loop restarts. It reads both ends, so the clip must not be empty.
double WrapStep(const vd::AudioClip& c) { return std::abs(c.samples.front() - c.samples.back()); }
// Loudness as a fraction of full scale: a constant 16384 gives 0.5.
double Rms(const vd::AudioClip& c) {
    double sum = 0;
    for (std::int16_t s : c.samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / c.samples.size()) / 32768.0;
}

TEST_F(SoundBankTest, EveryNameGivesASoundThatIsNotSilentNorClipped) {
    for (const std::string& name : vd::synth::Names()) {
        auto clip = vd::AudioClip::Builtin(name);
        ASSERT_FALSE(clip->empty()) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->channels, 1) << name;
        EXPECT_GT(Rms(*clip), 0.01) << name;
        // A few samples may touch the limit, but a clipped wave would hold many there.
        int atLimit = 0;
        for (std::int16_t s : clip->samples) atLimit += (s == 32767 || s == -32767 || s == -32768);
        EXPECT_LT(atLimit, 4) << name << " is normalised below full scale";
        EXPECT_LT(clip->duration(), 16.5) << name;
    }
}

TEST_F(SoundBankTest, LoopsJoinWithoutAJump) {
    for (const char* name : {"engine", "engine_sport", "music", "skid"}) {
        auto clip = vd::AudioClip::Builtin(name);
        EXPECT_LE(WrapStep(*clip), MaxStep(*clip)) << name;
        // The loops are made to repeat: the step across the seam looks like any other step.
        double meanStep = 0;
        for (std::size_t i = 1; i < clip->samples.size(); ++i) meanStep += std::abs(clip->samples[i] - clip->samples[i - 1]);
        meanStep /= clip->samples.size() - 1;
        // With an average step of 100 the seam may jump by up to 602. The added 2 leaves room for
        // rounding in very smooth loops.
        EXPECT_LE(WrapStep(*clip), 6 * meanStep + 2) << name;
    }
}

TEST_F(SoundBankTest, EngineLoopIsLoudAndRich) {
    auto engine = vd::AudioClip::Builtin("engine");
    EXPECT_GT(Rms(*engine), 0.15);
    // Zero crossings: far more than a bare 120 Hz tone would give, so harmonics and noise
    // are present.
    int crossings = 0;
    for (std::size_t i = 1; i < engine->samples.size(); ++i) crossings += (engine->samples[i - 1] < 0) != (engine->samples[i] < 0);
    // A 120 Hz sine crosses zero 240 times a second, so this asks for more than 720.
    EXPECT_GT(crossings / engine->duration(), 3 * 240.0);
    EXPECT_NE(engine->samples, vd::AudioClip::Builtin("engine_sport")->samples);
}

TEST_F(SoundBankTest, MusicLoopLastsBetweenEightAndSixteenSeconds) {
    auto music = vd::AudioClip::Builtin("music");
    EXPECT_GE(music->duration(), 8.0);
    EXPECT_LE(music->duration(), 16.0);
    EXPECT_NEAR(music->duration(), 12.0, 1e-3);
    // Sound from start to end: no silent second anywhere in the loop.
    const int second = music->sampleRate;
    // The clip is mono, so a frame index is also a sample index. A last part shorter than a second
    // is not measured.
    for (int s = 0; s + second <= music->frameCount(); s += second) {
        double sum = 0;
        for (int i = s; i < s + second; ++i) sum += std::abs(music->samples[i]);
        EXPECT_GT(sum / second, 300) << "second " << s / second;
    }
}

TEST_F(SoundBankTest, ShortSoundsStartAndEndQuietly) {
    // A click at either end of a one-shot is heard as a pop.
    for (const char* name : {"horn", "crash"}) {
        auto clip = vd::AudioClip::Builtin(name);
        // 2000 is about 6% of full scale.
        EXPECT_LT(std::abs(clip->samples.front()), 2000) << name;
        EXPECT_LT(std::abs(clip->samples.back()), 2000) << name;
    }
}

TEST_F(SoundBankTest, EverySoundIsRegisteredUnderItsName) {
    auto names = vd::AudioClip::BuiltinNames();
    for (const std::string& name : vd::synth::Names()) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        // Being listed is not enough: fetching by that name must also return the clip that carries
        // it.
        EXPECT_EQ(vd::AudioClip::Builtin(name)->name, name);
    }
}

}  // namespace
