/*
 * Writes gear, rpm, wheel spin and slip by hand into a car that nothing moves, and checks the
 * pitch, volume, needles and drift score the engine sound makes of them; the last tests check the
 * music fade. A stored setting has to be written before Load, because loading the scene builds the
 * car and its components. After that a test sets drivetrain or wheel values, lets frames run and
 * reads the results from the sound component. The music tests need no scene: their set-up wires a
 * source and a slider to the fade directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../audio/audio_fixture.h"
#include "content/sound_bank.h"
#include "controls/engine_sound.h"
#include "controls/gear_box.h"
#include "controls/manager_audio.h"
#include "platform/physics/collider.h"
#include "platform/store/settings_store.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/vehicle_controller.h"

using namespace vd;

namespace {

// A car with no physics world: nothing steps it, so the wheel data the engine model reads are
// exactly what a test writes. Rear-wheel drive as the real car reports it.
class EngineSoundTest : public AudioTest {
protected:
    // The store has to be in use before a scene loads, since MakeCar reads manuelGear from it.
    // Both scenes build the same car, so where their results differ, the scene itself is the
    // cause.
    void SetUp() override {
        AudioTest::SetUp();
        RegisterSoundBank();
        Prefs::Use(&store);
        SceneManager::Register("Drift", SceneManager::kNoBuildIndex, [this](World&) { MakeCar(); });
        SceneManager::Register("Parking", SceneManager::kNoBuildIndex, [this](World&) { MakeCar(); });
    }
    // Prefs works on a store that is a member of this fixture, so it lets go of it here, before
    // that member is destroyed.
    void TearDown() override {
        Prefs::Use(nullptr);
        AudioTest::TearDown();
    }
    void MakeCar() {
        carObject = world.CreateObject("Car_0");
        car = carObject->AddComponent<VehicleController>();
        // SpinWheels turns just the wheels marked here, and the engine stops when none is marked.
        for (Wheel& w : car->wheels) w.driven = w.settings().rear;
        sound = carObject->AddComponent<EngineSound>();
        if (Prefs::GetInt("manuelGear", 0) == 1) carObject->AddComponent<GearBox>();  // as the level's car has
        gaz = world.CreateObject("ibre_gaz", carObject);
        hiz = world.CreateObject("ibre_hiz", carObject);
        sound->ibre_gaz = gaz->handle();
        sound->ibre_hiz = hiz->handle();
        GameObject* canvas = CreateCanvas(world, "Ui");
        // Size 18 is the resting size, which the drift tests expect back after a reset.
        drift = CreateText(canvas, "DriftText", {}, "", 18);
        drift->gameObject().SetActive(false);
        sound->DriftText = drift->HandleAs<Text>();
    }
    // The car and sound pointers are null until the scene's factory has run MakeCar, so tests call
    // this before touching them.
    void Load(const char* scene) {
        SceneManager::LoadScene(scene);
        Frames(2);
    }
    // The car's drivetrain in a gear with its engine at `rpm` (nothing steps this car, so it
    // stays there).
    void Engine(int gear, float rpm) {
        car->drive.gearbox.gear = gear;
        car->drive.engineRpm = rpm;
    }
    // Driven wheels spinning so the engine model's wheels speed is `rpm`.
    void SpinWheels(float rpm) {
        // One rpm is 6 degrees per second, and the division turns that into radians: 300 rpm is
        // 1800 degrees, about 31.4 radians, per second.
        for (Wheel& w : car->wheels) w.angularVelocity = w.driven ? rpm * 6.0f / EngineSound::kRadiansToDegrees : 0;
    }
    void Slip(float slip) {
        for (Wheel& w : car->wheels) w.combinedSlip = slip;
    }
    AudioSource* source() { return sound->engineSource.get(); }

    SettingsStore store{""};
    GameObject* carObject = nullptr;
    VehicleController* car = nullptr;
    EngineSound* sound = nullptr;
    GameObject *gaz = nullptr, *hiz = nullptr;
    Text* drift = nullptr;
};

TEST(EngineSoundExhaust, BoostTableByStoredExhaustSound) {
    struct Row {
        int egzozSound;
        float added;
    };
    // From 1 to 15 the rows fit 0.1 + 0.05 * n: sound 11 gives 0.65. Sound 0 breaks that rule by
    // adding nothing, 16 drops back to 0.7, and numbers off either end, -1 and 21, add nothing.
    const Row rows[] = {{0, 0},     {1, 0.15f}, {2, 0.2f},  {11, 0.65f}, {12, 0.7f}, {15, 0.85f},
                        {16, 0.7f}, {17, 0.8f}, {18, 0.6f}, {19, 0.8f},  {20, 0.85f}, {21, 0}, {-1, 0}};
    for (const Row& r : rows) EXPECT_FLOAT_EQ(EngineSound::ExhaustVolumeBoost(r.egzozSound), r.added) << r.egzozSound;
}

TEST_F(EngineSoundTest, ExhaustSixteenRaisesTheLoudestEngineVolumeBy07) {
    Prefs::SetInt("egzozSound", 16);
    Load("Parking");
    EXPECT_FLOAT_EQ(sound->exhaustVolumeBoost, 0.7f);
    SpinWheels(300);
    Engine(2, 2900);
    Run(4);
    // The ratio is 2300 / 5400, about 0.426, so the pitch is near 0.78. The boost lifts just the
    // top of the volume range: 0.4 + 0.9 * 0.426 is about 0.78, where an unboosted engine would
    // give about 0.49.
    float ratio = (2900.0f - 600) / (6000 - 600);
    EXPECT_NEAR(sound->engineSpeed, 2900, 1);
    EXPECT_NEAR(source()->pitch(), Lerp(0.25f, 1.5f, ratio), 1e-3f);
    EXPECT_NEAR(source()->volume(), Lerp(0.4f, 0.6f + 0.7f, ratio), 1e-3f);
    EXPECT_TRUE(source()->isPlaying());
    EXPECT_TRUE(source()->loop());
}

// The note and the rev needle are the drivetrain's: its gear and its engine speed, held to
// the sound's own range.
TEST_F(EngineSoundTest, GearAndEngineSpeedAreTheDrivetrains) {
    Load("Parking");
    struct Row {
        int gear;
        float drivetrainRpm, engineRpm;
    };
    // The 6900 row passes the top of the range, so the sound stops at 6000. Neutral follows the
    // engine here, whereas a manual car at level start holds its needle at zero until the first
    // shift.
    const Row rows[] = {{1, 2200, 2200}, {2, 2900, 2900}, {5, 5800, 5800}, {4, 6900, 6000}, {-1, 1400, 1400}, {0, 3000, 3000}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.gear);
        SpinWheels(300);
        Engine(r.gear, r.drivetrainRpm);
        // Each row starts where the last one ended, so the wait has to cover the largest step,
        // from 6000 down to 1400.
        Run(6);
        EXPECT_EQ(sound->gear, r.gear);
        EXPECT_NEAR(sound->engineSpeed, r.engineRpm, 1);
    }
}

TEST_F(EngineSoundTest, WheelsSpeedChangesAtMost400RpmPerSecond) {
    Load("Parking");
    SpinWheels(1000);
    Run(1);
    // The target of 1000 is far beyond one second's change, so it is the rate limit that stops the
    // speed at 400.
    EXPECT_NEAR(sound->wheelsSpeed, 400, 5);
}

TEST_F(EngineSoundTest, ManualAtLevelStartKeepsTheRevNeedleAtZeroUntilTheFirstShift) {
    Prefs::SetInt("manuelGear", 1);
    Load("Parking");
    EXPECT_EQ(car->currentGear(), 0);  // the lever puts the drivetrain in neutral at the start
    EXPECT_TRUE(sound->isManuel);
    EXPECT_EQ(sound->gear, 0);
    car->throttleInput = 1;
    // This is the gear the lever already chose, so it does not count as a shift: the damping rate
    // stays at zero and the needle cannot leave zero, however fast the engine turns.
    Engine(0, 3000);  // revving freely
    Run(2);
    EXPECT_FLOAT_EQ(sound->currentDampingRate, 0);
    EXPECT_FLOAT_EQ(sound->engineSpeed, 0);
    EXPECT_NEAR(glm::dot(gaz->transform().localRotation(), EulerDegrees({0, 180, 0})), 1, 1e-5f);

    Engine(1, 3000);
    Frames(1);
    EXPECT_FLOAT_EQ(sound->currentDampingRate, 5);
    Run(1);
    EXPECT_GT(sound->engineSpeed, 600);
    // A quaternion and its negative are the same rotation, so the dot product may be -1 as well as
    // 1. The needle's angle is the engine speed over the constant, about 52 degrees at 3000 rpm.
    EXPECT_NEAR(std::fabs(glm::dot(gaz->transform().localRotation(),
                                   EulerDegrees({0, 180, sound->engineSpeed / EngineSound::kRadiansToDegrees}))),
                1, 1e-5f);
}

TEST_F(EngineSoundTest, AGearChangeDownUsesTheShiftDownDamping) {
    Load("Parking");
    Engine(2, 3000);
    Frames(1);
    EXPECT_FLOAT_EQ(sound->currentDampingRate, 5);
    EXPECT_TRUE(sound->shifted);
    Engine(1, 3000);
    Frames(1);
    EXPECT_FLOAT_EQ(sound->currentDampingRate, 6);
    // The flag lasts for a single frame: with the gear unchanged since the last frame, it is
    // cleared.
    Frames(1);
    EXPECT_FALSE(sound->shifted);
}

TEST_F(EngineSoundTest, NoDrivenWheelStopsTheEngineAndLeavesTheNeedles) {
    Load("Parking");
    SpinWheels(300);
    Run(3);
    ASSERT_TRUE(source()->isPlaying());
    Quat needle = gaz->transform().localRotation();
    for (Wheel& w : car->wheels) w.driven = false;
    Frames(1);
    EXPECT_FALSE(source()->isPlaying());
    // Exact equality is meant: the needle is left as it was, not eased back to rest.
    EXPECT_EQ(gaz->transform().localRotation(), needle);
}

TEST_F(EngineSoundTest, DriftScoreShowsFromThe101stSlidingFrameOnTheDriftMap) {
    Load("Drift");
    Slip(20);  // every wheel fully sliding: the skid ratio is past 0.7 from the first frame
    Frames(100);
    EXPECT_EQ(sound->tempDrift, 100);
    EXPECT_FALSE(drift->gameObject().activeSelf());
    Frames(1);
    EXPECT_TRUE(drift->gameObject().activeSelf());
    EXPECT_EQ(drift->text(), "POINT: 101");
    EXPECT_EQ(drift->fontSize, 19);
    Frames(30);
    EXPECT_EQ(drift->text(), "POINT: 131");
    // The score gains one a frame, but the font does not keep pace: one step for each of the 31
    // frames shown would give 18 + 31 = 49, not 38.
    EXPECT_EQ(drift->fontSize, 38);

    Slip(0);
    // The text, the counter and the font size all have to be reset, or the next drift would start
    // from the old score or size.
    Frames(3);
    EXPECT_FALSE(drift->gameObject().activeSelf());
    EXPECT_EQ(sound->tempDrift, 0);
    EXPECT_EQ(drift->fontSize, 18);
}

TEST_F(EngineSoundTest, NoDriftScoreAwayFromTheDriftMap) {
    Load("Parking");
    Slip(20);
    Frames(200);
    // A high skid ratio shows that the wheels really slide, so the zero score comes from the map.
    EXPECT_GT(sound->skidRatio, 3.9f);
    EXPECT_EQ(sound->tempDrift, 0);
    EXPECT_FALSE(drift->gameObject().activeSelf());
}

TEST_F(EngineSoundTest, OffRoadWheelsDoNotSkid) {
    Load("Drift");
    Slip(20);
    for (Wheel& w : car->wheels) w.groundKind = GroundKind::OffRoad;
    // 120 frames would be enough to show a score on the road, so the ground kind is what holds it
    // at zero.
    Frames(120);
    EXPECT_FLOAT_EQ(sound->skidRatio, 0);
    EXPECT_EQ(sound->tempDrift, 0);
}

TEST_F(EngineSoundTest, HittingAnObstacleClearsTheDriftScore) {
    Load("Drift");
    Slip(20);
    Frames(150);
    ASSERT_TRUE(drift->gameObject().activeSelf());
    GameObject* wall = world.CreateObject("wall");
    auto* other = wall->AddComponent<BoxCollider>();
    Collision hit;
    hit.collider = other;
    wall->SetTag("Untagged");
    sound->OnCollisionEnter(hit);
    // No frame runs between the two hits, so the score is still exactly 150, and the tag alone
    // decides whether a hit clears it.
    EXPECT_EQ(sound->tempDrift, 150);
    wall->SetTag("engel");
    sound->OnCollisionEnter(hit);
    EXPECT_EQ(sound->tempDrift, 0);
    EXPECT_FALSE(drift->gameObject().activeSelf());
    EXPECT_EQ(drift->fontSize, 18);
}

// The music fades in at 0.02 a second until it passes the slider.
class ManagerAudioTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        music = MakeSource("Audios");
        GameObject* canvas = CreateCanvas(world, "Ui");
        slider = CreateSlider(canvas, "audioMusicSlider", {}, 0, 1, 0.5f);
        fade = world.CreateObject("Manager_Audio")->AddComponent<Manager_Audio>();
        fade->Audios = music->gameObject().handle();
        fade->audioMusicSlider = slider->HandleAs<Slider>();
        // The source and the slider have to be wired before this first frame, when the fade begins
        // to run.
        Frames(1);
    }
    AudioSource* music = nullptr;
    Slider* slider = nullptr;
    Manager_Audio* fade = nullptr;
};

TEST_F(ManagerAudioTest, MusicReachesTheSliderAfter25SecondsAndStaysWhenTheSliderDrops) {
    // 12.5 seconds at 0.02 is 0.25, half of the slider's 0.5.
    Run(12.5);
    EXPECT_NEAR(music->volume(), 0.25f, 0.002f);
    Run(12.5);
    EXPECT_NEAR(music->volume(), 0.5f, 0.002f);
    // The fade does not follow the slider down: vol takes the new 0.1 while the music keeps the
    // volume it reached.
    slider->SetValue(0.1f);
    Run(2);
    EXPECT_NEAR(music->volume(), 0.5f, 0.002f);
    EXPECT_FLOAT_EQ(fade->vol, 0.1f);
}

TEST_F(ManagerAudioTest, FadeStandsStillWhilePaused) {
    Run(5);
    Time::SetTimeScale(0);
    Run(5);
    // The first five seconds give 5 * 0.02 = 0.1; had the paused five counted too, this would be
    // 0.2.
    EXPECT_NEAR(fade->BackGroundAudios, 0.1f, 0.002f);
    Time::SetTimeScale(1);
}

}  // namespace
