#include "content/sound_bank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vd::synth {
namespace {

constexpr double kTau = 6.283185307179586;

// One cycle of a waveform, looked up with linear interpolation: a table read is far cheaper
// than the several sin() calls per sample that the harmonics would otherwise cost at start.
class Wave {
public:
    explicit Wave(std::initializer_list<float> harmonics) {
        for (std::size_t i = 0; i <= kSize; ++i) {
            double x = 0;
            int k = 1;
            for (float a : harmonics) x += a * std::sin(kTau * k++ * static_cast<double>(i) / kSize);
            table_[i] = static_cast<float>(x);
        }
    }
    // phase in cycles, any value
    float At(double phase) const { return AtUnit(static_cast<float>(phase - std::floor(phase))); }
    // phase in [0, 1)
    float AtUnit(float phase) const {
        float p = phase * kSize;
        auto i = static_cast<std::size_t>(p);
        if (i >= kSize) i = kSize - 1;
        float f = p - static_cast<float>(i);
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

private:
    static constexpr std::size_t kSize = 2048;
    std::array<float, kSize + 1> table_;
};

const Wave& Sine() {
    static const Wave w{1.0f};
    return w;
}

// A fixed seed: every run of the game makes the same sounds.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

double MidiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Low-pass filtered noise that loops: the filter runs round the buffer twice and only the
// second lap is kept, so the sample after the last one continues the first without a seam.
std::vector<float> LoopedLowNoise(std::size_t n, float cutoffHz, std::uint32_t seed) {
    Noise noise(seed);
    std::vector<float> white(n);
    for (float& x : white) x = noise.Next();
    const float a = 1.0f - std::exp(static_cast<float>(-kTau * cutoffHz / kSampleRate));
    std::vector<float> out(n);
    float y = 0;
    for (int lap = 0; lap < 2; ++lap) {
        for (std::size_t i = 0; i < n; ++i) {
            y += a * (white[i] - y);
            out[i] = y;
        }
    }
    return out;
}

std::unique_ptr<AudioClip> ToClip(const char* name, const std::vector<float>& mix, float peak) {
    float max = 0;
    for (float x : mix) max = std::max(max, std::abs(x));
    const float gain = max > 0 ? peak / max : 0.0f;
    auto clip = std::make_unique<AudioClip>();
    clip->name = name;
    clip->channels = 1;
    clip->sampleRate = kSampleRate;
    clip->samples.resize(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        float v = std::clamp(mix[i] * gain, -1.0f, 1.0f);
        clip->samples[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
    }
    return clip;
}

std::size_t Samples(double seconds) { return static_cast<std::size_t>(seconds * kSampleRate + 0.5); }

// The shape of a note: a linear attack, a hold, then an exponential decay, with a short
// linear fade at the very end so the note never stops on a step.
struct Envelope {
    double attack;
    double hold;
    double decay;  // time constant, seconds
    double fade = 0.05;
};

// Adds a note that may run past the end of the buffer; the tail wraps to the start, which
// is what makes a music loop seamless. The envelope runs as a recurrence, not exp() per
// sample: this is most of the start-up cost of the music.
void AddNote(std::vector<float>& mix, double start, double length, const Wave& wave, double hz, float level,
             const Envelope& e) {
    const std::size_t n = mix.size();
    std::size_t at = Samples(start) % n;
    const std::size_t count = Samples(length);
    const std::size_t attackEnd = std::max<std::size_t>(1, Samples(e.attack));
    const std::size_t holdEnd = Samples(e.attack + e.hold);
    const std::size_t fadeLength = std::max<std::size_t>(1, Samples(e.fade));
    const float decayStep = static_cast<float>(std::exp(-1.0 / (e.decay * kSampleRate)));
    const float step = static_cast<float>(hz / kSampleRate);
    float phase = 0;
    float decay = 1;
    for (std::size_t i = 0; i < count; ++i) {
        float env = decay;
        if (i < attackEnd) env *= static_cast<float>(i) / attackEnd;
        if (count - i < fadeLength) env *= static_cast<float>(count - i) / fadeLength;
        mix[at] += level * env * wave.AtUnit(phase);
        if (++at == n) at = 0;
        phase += step;
        if (phase >= 1) phase -= 1;
        if (i >= holdEnd) decay *= decayStep;
    }
}

}  // namespace

std::unique_ptr<AudioClip> EngineLoop(bool sport) {
    // Half a second holds a whole number of cycles of every partial (all are multiples of
    // 60 Hz), so the loop repeats exactly. 120 Hz firing sounds like a four-cylinder near
    // 3600 rpm; idle pitch 0.25 takes it down to a 30 Hz rumble.
    constexpr int kLoopSamples = kSampleRate / 2;
    constexpr int kFiring = 120;
    std::vector<float> mix(kLoopSamples);
    // The 60 Hz half-order is the lumpiness of uneven cylinders; a sport exhaust has more.
    struct Partial {
        int hz;
        float amp;
        float phase;
    };
    std::vector<Partial> partials = {{kFiring / 2, sport ? 0.6f : 0.35f, 0.13f}};
    for (int k = 1; k <= 14; ++k) {
        float amp = static_cast<float>(1.0 / std::pow(k, sport ? 0.7 : 0.95));
        partials.push_back({kFiring * k, amp, static_cast<float>((k * 0.618034) - std::floor(k * 0.618034))});
    }
    // A sine table with one entry per sample of a second: a whole-hertz partial at sample i
    // reads entry (i x hz) mod rate, exactly, so sample i and sample i + loop length agree.
    std::vector<float> table(kSampleRate);
    for (int j = 0; j < kSampleRate; ++j) table[j] = static_cast<float>(std::sin(kTau * j / kSampleRate));
    for (const Partial& p : partials) {
        int index = static_cast<int>(p.phase * kSampleRate);
        for (int i = 0; i < kLoopSamples; ++i) {
            mix[i] += p.amp * table[index];
            index += p.hz;
            if (index >= kSampleRate) index -= kSampleRate;
        }
    }
    // Combustion noise comes in bursts, one per firing.
    std::vector<float> noise = LoopedLowNoise(kLoopSamples, sport ? 2500.0f : 1500.0f, sport ? 77u : 41u);
    const float noiseAmp = sport ? 1.6f : 1.0f;
    int index = kSampleRate / 4;  // a cosine: bursts peak on the firing
    for (int i = 0; i < kLoopSamples; ++i) {
        float pulse = 0.5f + 0.5f * table[index];
        pulse *= pulse;
        mix[i] += noiseAmp * noise[i] * pulse * pulse;
        index += kFiring;
        if (index >= kSampleRate) index -= kSampleRate;
    }
    const float drive = sport ? 0.9f : 0.5f;
    for (float& x : mix) x = std::tanh(drive * x);
    return ToClip(sport ? "engine_sport" : "engine", mix, 0.9f);
}

std::unique_ptr<AudioClip> Horn() {
    // Two buzzy notes a major third apart, sounding together like a pair of car horns.
    static const Wave buzz{1.0f, 0.5f, 0.33f, 0.25f, 0.2f, 0.17f, 0.14f, 0.12f};
    const double length = 0.7;
    std::vector<float> mix(Samples(length));
    for (std::size_t i = 0; i < mix.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        float env = static_cast<float>(std::min({1.0, t / 0.008, (length - t) / 0.05}));
        mix[i] = env * std::tanh(1.5f * (buzz.At(415.0 * t) + buzz.At(523.0 * t)));
    }
    return ToClip("horn", mix, 0.85f);
}

namespace {
// A relay click: a bright ring that dies in a few milliseconds, over a burst of noise.
void AddClick(std::vector<float>& mix, double start, double ringHz, float level, std::uint32_t seed) {
    Noise noise(seed);
    const Wave& sine = Sine();
    const std::size_t first = Samples(start);
    const std::size_t count = std::min(Samples(0.03), mix.size() - first);
    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        mix[first + i] += level * static_cast<float>(std::exp(-t / 0.003) * sine.At(ringHz * t) +
                                                     0.6 * std::exp(-t / 0.0015) * noise.Next());
    }
}
}  // namespace

std::unique_ptr<AudioClip> IndicatorTick() {
    // One flasher cycle, tick then tock, so a looping source ticks at 1.25 Hz.
    std::vector<float> mix(Samples(0.8));
    AddClick(mix, 0.0, 3000.0, 1.0f, 5u);
    AddClick(mix, 0.4, 2000.0, 0.7f, 9u);
    return ToClip("indicator", mix, 0.7f);
}

std::unique_ptr<AudioClip> UiClick() {
    std::vector<float> mix(Samples(0.03));
    AddClick(mix, 0.0, 1600.0, 1.0f, 3u);
    return ToClip("click", mix, 0.6f);
}

std::unique_ptr<AudioClip> SensorBeep(bool steady) {
    // A clean high tone, as parking sensors give: a short pip, or a loop of the steady tone
    // (a whole number of cycles, so it loops without a click).
    constexpr double kHz = 2400.0;
    const double length = steady ? 0.5 : 0.07;
    std::vector<float> mix(Samples(length));
    for (std::size_t i = 0; i < mix.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        float env = steady ? 1.0f : static_cast<float>(std::min({1.0, t / 0.004, (length - t) / 0.01}));
        mix[i] = env * static_cast<float>(std::sin(2.0 * 3.14159265358979 * kHz * t));
    }
    return ToClip(steady ? "sensor_tone" : "sensor", mix, 0.5f);
}

std::unique_ptr<AudioClip> MenuMusic() {
    // Four bars at 80 beats a minute, C - G - Am - F: a 12 second loop of pad, bass and an
    // up-and-down arpeggio in eighth notes.
    constexpr double kBar = 3.0;
    constexpr double kEighth = kBar / 8;
    static const Wave pluck{1.0f, 0.35f, 0.12f};
    static const Wave pad{1.0f, 0.2f};
    static const Wave bass{1.0f, 0.3f};
    const int chords[4][3] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69}};
    const int roots[4] = {36, 43, 45, 41};
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    std::vector<float> mix(Samples(4 * kBar));
    for (int c = 0; c < 4; ++c) {
        const double barStart = c * kBar;
        for (int note : chords[c]) {
            AddNote(mix, barStart, kBar + 0.5, pad, MidiHz(note), 0.1f, {0.5, kBar - 0.5, 0.15});
        }
        for (int half = 0; half < 2; ++half) {
            AddNote(mix, barStart + half * kBar / 2, 1.4, bass, MidiHz(roots[c]), 0.3f, {0.01, 0, 0.6, 0.1});
        }
        for (int step = 0; step < 8; ++step) {
            int index = pattern[step];
            int note = (index == 3 ? chords[c][0] + 12 : chords[c][index]) + 12;
            AddNote(mix, barStart + step * kEighth, 1.2, pluck, MidiHz(note), 0.2f, {0.004, 0, 0.4, 0.1});
        }
    }
    return ToClip("music", mix, 0.8f);
}

std::unique_ptr<AudioClip> TyreSkidLoop() {
    // One second: a squeal near 1 kHz with a 6 Hz waver, over hiss. Whole numbers of cycles
    // of the tone, the waver and the swell make it loop; the hiss loops by its own filter.
    constexpr int kLoopSamples = kSampleRate;
    const Wave& sine = Sine();
    std::vector<float> hiss = LoopedLowNoise(kLoopSamples, 4000.0f, 123u);
    std::vector<float> mix(kLoopSamples);
    for (int i = 0; i < kLoopSamples; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double phase = 1000.0 * t - 60.0 / (kTau * 6.0) * sine.At(6.0 * t + 0.25);
        float swell = 0.7f + 0.3f * sine.At(3.0 * t);
        mix[i] = swell * (sine.At(phase) + 0.4f * sine.At(2 * phase)) + 0.5f * hiss[i];
    }
    return ToClip("skid", mix, 0.7f);
}

std::unique_ptr<AudioClip> CrashThump() {
    // A body thud gliding down from 110 Hz, a crunch of noise, a tail of rattle.
    const double length = 0.7;
    Noise noise(99u);
    const Wave& sine = Sine();
    std::vector<float> mix(Samples(length));
    double phase = 0;
    float low = 0;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        phase += (40.0 + 70.0 * std::exp(-t / 0.08)) / kSampleRate;
        float n = noise.Next();
        low += 0.08f * (n - low);
        float edges = static_cast<float>(std::min({1.0, t / 0.002, (length - t) / 0.05}));
        mix[i] = edges * static_cast<float>(std::exp(-t / 0.15) * sine.At(phase) + 1.5 * std::exp(-t / 0.06) * low +
                                              0.15 * std::exp(-t / 0.25) * n);
    }
    return ToClip("crash", mix, 0.9f);
}

std::unique_ptr<AudioClip> Make(std::string_view name) {
    if (name == "engine") return EngineLoop(false);
    if (name == "engine_sport") return EngineLoop(true);
    if (name == "horn") return Horn();
    if (name == "indicator") return IndicatorTick();
    if (name == "click") return UiClick();
    if (name == "sensor" || name == "sensor_tone") return SensorBeep(name == "sensor_tone");
    if (name == "music") return MenuMusic();
    if (name == "skid") return TyreSkidLoop();
    if (name == "crash") return CrashThump();
    return nullptr;
}

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = {"engine", "engine_sport", "horn",   "indicator",  "click",
                                                   "music",  "skid",         "crash",  "sensor", "sensor_tone"};
    return names;
}

}  // namespace vd::synth

namespace vd {

void RegisterSoundBank() {
    for (const std::string& name : synth::Names()) AudioClip::RegisterBuiltin(name, [name] { return synth::Make(name); });
}

}  // namespace vd
