/*
 * Checks when a sound counts as playing, how many voices it holds and what pauses do to it. Before
 * the last suite, tests start on the null device, where sound time moves with the frames that Run
 * steps, so lengths are checked without waiting. Two table-driven suites take a source through
 * scripted steps and through sets of pause reasons. The device, listener volume and pause flags
 * are static state of Audio, outside any one source. The last suite opens a real device and must
 * wait in real time.
 */
#include <AL/al.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "audio_fixture.h"

namespace {

using vd::Audio;
using vd::AudioSource;

// One action on the source and the isPlaying value expected straight after it. The default on
// seconds still leaves an aggregate, so rows can be written as {kind, seconds, playing}.
struct Step {
    enum Kind { Play, OneShot, Pause, UnPause, Stop, Wait } kind;
    double seconds = 0;  // for Wait
    bool playing;        // isPlaying afterwards
};

// The name becomes part of the GoogleTest name, so it must be unique in the table and made of
// letters, digits or underscores.
struct StateCase {
    const char* name;
    bool loop;
    std::vector<Step> steps;
};

class SourceStates : public AudioTest, public ::testing::WithParamInterface<StateCase> {};

// The clip is one second long throughout.
TEST_P(SourceStates, IsPlayingFollowsEveryTransition) {
    AudioSource* s = MakeSource();
    s->clip = Tone(1.0);
    s->SetLoop(GetParam().loop);
    int i = 0;
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
            case Step::Play: s->Play(); break;
            case Step::OneShot: s->PlayOneShot(Tone(1.0)); break;
            case Step::Pause: s->Pause(); break;
            case Step::UnPause: s->UnPause(); break;
            case Step::Stop: s->Stop(); break;
            case Step::Wait: Run(step.seconds); break;
        }
        EXPECT_EQ(s->isPlaying(), step.playing) << "after step " << i;
        ++i;
    }
}

// Waits that test an end stop at least 0.1 s to either side of it. PausedTimeDoesNotCount plays
// 0.5 + 0.4 = 0.9 s, then reaches 1.1 s and has ended; the 5 s spent paused add nothing.
// PlayRestartsFromTheBeginning plays 0.8 s twice, which would pass the end at 1.6 s if the second
// Play carried on from the first.
INSTANTIATE_TEST_SUITE_P(
    Audio, SourceStates,
    ::testing::Values(
        StateCase{"OnceEndsAfterItsLength", false,
                  {{Step::Play, 0, true}, {Step::Wait, 0.9, true}, {Step::Wait, 0.2, false}}},
        StateCase{"LoopKeepsPlaying", true, {{Step::Play, 0, true}, {Step::Wait, 30, true}}},
        StateCase{"PausedTimeDoesNotCount", false,
                  {{Step::Play, 0, true},
                   {Step::Wait, 0.5, true},
                   {Step::Pause, 0, false},
                   {Step::Wait, 5, false},
                   {Step::UnPause, 0, true},
                   {Step::Wait, 0.4, true},
                   {Step::Wait, 0.2, false}}},
        StateCase{"StopEndsALoop", true, {{Step::Play, 0, true}, {Step::Wait, 2, true}, {Step::Stop, 0, false},
                                          {Step::Wait, 1, false}}},
        StateCase{"PlayRestartsFromTheBeginning", false,
                  {{Step::Play, 0, true}, {Step::Wait, 0.8, true}, {Step::Play, 0, true}, {Step::Wait, 0.8, true},
                   {Step::Wait, 0.3, false}}},
        StateCase{"PlayWhilePausedRestarts", false,
                  {{Step::Play, 0, true}, {Step::Pause, 0, false}, {Step::Play, 0, true}, {Step::Wait, 1.1, false}}},
        StateCase{"UnPauseWithoutPauseChangesNothing", false,
                  {{Step::UnPause, 0, false}, {Step::Play, 0, true}, {Step::UnPause, 0, true}}},
        StateCase{"OneShotCountsAsPlayingUntilItEnds", false,
                  {{Step::OneShot, 0, true}, {Step::Wait, 0.9, true}, {Step::Wait, 0.2, false}}},
        StateCase{"StopAlsoCutsOneShots", false, {{Step::OneShot, 0, true}, {Step::Stop, 0, false}}},
        StateCase{"PauseHoldsOneShots", false,
                  {{Step::OneShot, 0, true}, {Step::Pause, 0, false}, {Step::Wait, 3, false},
                   {Step::UnPause, 0, true}, {Step::Wait, 1.1, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Run(0.6) is 60 frames of unscaled time against a 0.5 s clip. With the time scale at 0, a sound
// timed by game time would not end and its voice would stay taken.
TEST_F(AudioTest, OneShotEndsOnUnscaledTimeAndFreesItsVoice) {
    AudioSource* s = MakeSource();
    vd::Time::SetTimeScale(0);  // the pause menu stops game time, not sound
    s->PlayOneShot(Tone(0.5));
    EXPECT_EQ(Audio::voiceCount(), 1);
    Run(0.6);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_EQ(Audio::voiceCount(), 0);
}

// At pitch 2 the one-second clip lasts 1.0 / 2 = 0.5 s, so the checks fall at 0.45 s and 0.55 s.
// At pitch 1 it would still be sounding at the second.
TEST_F(AudioTest, PitchScalesHowLongAOneShotLasts) {
    AudioSource* s = MakeSource();
    s->SetPitch(2);
    s->PlayOneShot(Tone(1.0));
    Run(0.45);
    EXPECT_TRUE(s->isPlaying());
    Run(0.1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapUpToTheirBound) {
    AudioSource* s = MakeSource();
    auto horn = Tone(1.0);
    s->PlayOneShot(horn);
    Run(0.5);
    s->PlayOneShot(horn);
    EXPECT_EQ(s->oneShotCount(), 2);
    // No frame runs inside this loop, so no shot can end by itself and only the bound keeps the
    // count down.
    for (int i = 0; i < 3 * AudioSource::kMaxOneShots; ++i) s->PlayOneShot(horn);
    EXPECT_EQ(s->oneShotCount(), AudioSource::kMaxOneShots);
    EXPECT_EQ(Audio::voiceCount(), AudioSource::kMaxOneShots);
    // The main sound is separate from the one-shots and leaves them sounding.
    s->clip = Tone(2.0);
    s->Play();
    EXPECT_EQ(s->oneShotCount(), AudioSource::kMaxOneShots);
    EXPECT_EQ(Audio::voiceCount(), AudioSource::kMaxOneShots + 1);
}

// Loops take all voices but one, so the one-shot is the only sound that may be cut. A new sound
// needs a free voice or a short sound that can give way; otherwise it is dropped with a log line.
TEST_F(AudioTest, FullVoicePoolCutsTheOldestShortSoundButNeverALoop) {
    std::vector<AudioSource*> loops;
    for (int i = 0; i < Audio::kMaxVoices - 1; ++i) {
        AudioSource* s = MakeSource();
        s->clip = Tone(1.0);
        s->SetLoop(true);
        s->Play();
        loops.push_back(s);
    }
    AudioSource* shots = MakeSource();
    shots->PlayOneShot(Tone(1.0));
    EXPECT_EQ(Audio::voiceCount(), Audio::kMaxVoices);
    shots->PlayOneShot(Tone(1.0));  // takes the place of the first one-shot
    EXPECT_EQ(shots->oneShotCount(), 1);
    EXPECT_EQ(Audio::voiceCount(), Audio::kMaxVoices);

    AudioSource* late = MakeSource();
    late->clip = Tone(1.0);
    late->SetLoop(true);
    shots->Stop();
    late->Play();  // the freed voice
    EXPECT_TRUE(late->isPlaying());
    AudioSource* oneTooMany = MakeSource();
    oneTooMany->clip = Tone(1.0);
    // Loops now hold all kMaxVoices voices: the first kMaxVoices - 1 and late. There is no short
    // sound to cut, so this Play leaves the source silent.
    oneTooMany->Play();
    EXPECT_FALSE(oneTooMany->isPlaying());
    for (AudioSource* s : loops) EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(vd::Log::CapturedContains("a sound was dropped"));
}

// Source a holds two voices, its loop and its one-shot, and b holds one, hence 3. Deactivating a's
// object gives back both at once, while the destroyed b is checked after a frame has run.
TEST_F(AudioTest, DisablingOrDestroyingASourceReleasesItsVoices) {
    AudioSource* a = MakeSource("A");
    a->clip = Tone(1.0);
    a->SetLoop(true);
    a->Play();
    a->PlayOneShot(Tone(1.0));
    AudioSource* b = MakeSource("B");
    b->clip = Tone(1.0);
    b->SetLoop(true);
    b->Play();
    EXPECT_EQ(Audio::voiceCount(), 3);

    a->gameObject().SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(Audio::voiceCount(), 1);
    vd::Destroy(&b->gameObject());
    Frames(1);
    EXPECT_EQ(Audio::voiceCount(), 0);
    EXPECT_EQ(AudioSource::enabledSources().size(), 0u);
}

// Builds the source by hand because MakeSource flushes the new object straight away. The clip, the
// loop flag and playOnAwake have to be set before FlushCreated, after which the sound is already
// playing.
TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabledAndADisabledSourceCannotPlay) {
    vd::GameObject* o = world.CreateObject("Music");
    auto* s = o->AddComponent<AudioSource>();
    s->clip = Tone(1.0);
    s->SetLoop(true);
    s->playOnAwake = true;
    world.FlushCreated();
    EXPECT_TRUE(s->isPlaying());

    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(vd::Log::CapturedContains("cannot play a disabled audio source"));
    s->SetEnabled(true);  // enabling again plays on awake again
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, EmptyOrMissingClipsPlayNothing) {
    AudioSource* s = MakeSource();
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    s->clip = std::make_shared<vd::AudioClip>();
    s->Play();
    s->PlayOneShot(nullptr);
    s->PlayOneShot(std::make_shared<vd::AudioClip>());
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Audio::voiceCount(), 0);
}

// One input goes to both setters: pitch is kept within 0.1 to 3 and volume within 0 to 1. An input
// of 5 gives pitch 3 and volume 1; 0.05 gives pitch 0.1 but volume 0.05.
struct ClampCase {
    float in;
    float pitch;
    float volume;
};

TEST_F(AudioTest, PitchAndVolumeAreClampedAndNaNIsIgnored) {
    const float inf = std::numeric_limits<float>::infinity();
    const ClampCase cases[] = {
        {-1, 0.1f, 0}, {0, 0.1f, 0}, {0.05f, 0.1f, 0.05f}, {0.5f, 0.5f, 0.5f}, {1, 1, 1},
        {2, 2, 1},     {5, 3, 1},    {inf, 3, 1},           {-inf, 0.1f, 0},
    };
    AudioSource* s = MakeSource();
    for (const ClampCase& c : cases) {
        s->SetPitch(c.in);
        s->SetVolume(c.in);
        EXPECT_FLOAT_EQ(s->pitch(), c.pitch) << c.in;
        EXPECT_FLOAT_EQ(s->volume(), c.volume) << c.in;
    }
    // These values lie inside the ranges, so a NaN turned into a limit would show up. Comparisons
    // with NaN are false, so a plain range clamp does not reliably stop it.
    s->SetPitch(1.5f);
    s->SetVolume(0.25f);
    s->SetPitch(std::nanf(""));
    s->SetVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(s->pitch(), 1.5f);
    EXPECT_FLOAT_EQ(s->volume(), 0.25f);
}

TEST_F(AudioTest, ListenerVolumeIsClamped) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {0, 0}, {1, 1}, {-0.2f, 0}, {1.7f, 1}, {inf, 1}, {-inf, 0}};
    for (auto [in, out] : cases) {
        Audio::SetListenerVolume(in);
        EXPECT_FLOAT_EQ(Audio::listenerVolume(), out) << in;
    }
    Audio::SetListenerVolume(0.3f);
    Audio::SetListenerVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(Audio::listenerVolume(), 0.3f);
}

// runs equals !focusLost && (!menuPaused || ignoreListenerPause): the source's flag lifts the menu
// pause alone, not the one for lost focus.
struct PauseCase {
    const char* name;
    bool menuPaused;
    bool focusLost;
    bool ignoreListenerPause;
    bool runs;  // the sound's clock moves on
};

class PauseReasons : public AudioTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseReasons, SoundRunsOnlyWhileNoReasonHoldsIt) {
    const PauseCase& c = GetParam();
    AudioSource* s = MakeSource();
    s->clip = Tone(1.0);
    s->ignoreListenerPause = c.ignoreListenerPause;
    s->Play();
    Audio::SetPaused(c.menuPaused);
    Audio::SetFocusPaused(c.focusLost);
    Run(2);
    // The check is inverted because Run(2) outlasts the one-second clip. A sound that ran has
    // ended and reports false, while a held one still reports true. This differs from the source's
    // own Pause, after which isPlaying is false.
    EXPECT_EQ(s->isPlaying(), !c.runs) << "a held sound must still be there, a running one has ended";
    EXPECT_EQ(Audio::paused(), c.menuPaused);
    EXPECT_EQ(Audio::focusPaused(), c.focusLost);
}

INSTANTIATE_TEST_SUITE_P(Audio, PauseReasons,
                         ::testing::Values(PauseCase{"Neither", false, false, false, true},
                                           PauseCase{"Menu", true, false, false, false},
                                           PauseCase{"Focus", false, true, false, false},
                                           PauseCase{"Both", true, true, false, false},
                                           PauseCase{"MenuSoundThroughMenuPause", true, false, true, true},
                                           PauseCase{"MenuSoundStillStopsOnFocusLoss", true, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, RegainingFocusDoesNotUndoThePauseMenu) {
    AudioSource* s = MakeSource();
    s->clip = Tone(1.0);
    s->Play();
    Audio::SetPaused(true);
    Audio::SetFocusPaused(true);
    Audio::SetFocusPaused(false);
    // Two seconds would finish the clip if clearing the focus reason had cleared the menu reason
    // too. Once the menu pause ends, the whole second is still to come, so 1.1 s ends it.
    Run(2);
    EXPECT_TRUE(s->isPlaying());
    Audio::SetPaused(false);
    Run(1.1);
    EXPECT_FALSE(s->isPlaying());
}

// A one-shot started in a pause counts as playing although its time stands still. After 3 s held
// it still needs its full 0.5 s, which the last 0.6 s cover.
TEST_F(AudioTest, ASoundStartedDuringAPauseWaitsForTheEndOfIt) {
    Audio::SetPaused(true);
    AudioSource* s = MakeSource();
    s->PlayOneShot(Tone(0.5));
    Run(3);
    EXPECT_TRUE(s->isPlaying());
    Audio::SetPaused(false);
    Run(0.6);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, LoopedTimeWrapsWithinTheClip) {
    AudioSource* s = MakeSource();
    s->clip = Tone(1.0);
    s->SetLoop(true);
    s->Play();
    Run(2.25);
    // 2.25 s into a one-second loop is 0.25 s into the third pass; the tolerance is two frames of
    // 10 ms.
    EXPECT_NEAR(s->time(), 0.25, 0.02);
}

TEST_F(AudioTest, RealDeviceRequestFallsBackToTheNullDeviceWithoutHardware) {
    // On a machine with sound this opens it; without, the game must carry on silently.
    bool opened = Audio::Init(false);
    EXPECT_EQ(opened, Audio::hasDevice());
    AudioSource* s = MakeSource();
    s->clip = Tone(1.0);
    s->SetLoop(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    Audio::Init(true);
    EXPECT_FALSE(Audio::hasDevice());
}

}  // namespace

namespace {

// The OpenAL path runs in real time, so these only run where a device opens (run the suite
// with ALSOFT_DRIVERS=null to get OpenAL Soft's silent output on a machine without sound).
class RealDeviceTest : public AudioTest {
protected:
    // The base SetUp comes first, so the system is registered before Init(false) asks for a real
    // device. GTEST_SKIP returns from here and the test body does not run, but TearDown still
    // does.
    void SetUp() override {
        AudioTest::SetUp();
        if (!vd::Audio::Init(false)) GTEST_SKIP() << "no OpenAL device here";
    }
    // Real frames until `done` holds or `seconds` pass; true if it held.
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        // Each pass sleeps at least 10 ms and steps one 10 ms frame, so 2.0 allows 200 passes.
        // done is asked after the frame; with zero seconds it is not asked and the result is
        // false.
        for (int i = 0; i < seconds * 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Frames(1, 0.01);
            if (done()) return true;
        }
        return false;
    }
};

TEST_F(RealDeviceTest, SoundsPlayEndAndPauseOnTheDevice) {
    vd::AudioSource* engineSound = MakeSource("Engine");
    engineSound->clip = Tone(0.2);
    engineSound->SetLoop(true);
    engineSound->Play();
    vd::AudioSource* horn = MakeSource("Horn");
    horn->PlayOneShot(Tone(0.1));
    EXPECT_TRUE(RunUntil([&] { return !horn->isPlaying(); }, 2.0)) << "a one-shot ends on its own";
    EXPECT_TRUE(engineSound->isPlaying());
    EXPECT_GT(engineSound->time(), 0.0);
    EXPECT_LT(engineSound->time(), 0.2);

    vd::Audio::SetPaused(true);
    horn->PlayOneShot(Tone(0.1));
    EXPECT_FALSE(RunUntil([&] { return !horn->isPlaying(); }, 0.4)) << "held by the pause";
    vd::Audio::SetPaused(false);
    EXPECT_TRUE(RunUntil([&] { return !horn->isPlaying(); }, 2.0));

    vd::Audio::SetListenerVolume(0.25f);
    ALfloat gain = 0;
    // Reads the gain back from OpenAL itself, which shows that the setter reaches its listener and
    // not just a stored value.
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.25f);
    engineSound->Stop();
    EXPECT_EQ(vd::Audio::voiceCount(), 0);
}

}  // namespace
