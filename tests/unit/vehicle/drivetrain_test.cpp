/*
 * Checks the drivetrain at three levels: the whole car driving on the ground, the gearbox decision
 * alone, and the drivetrain step alone. The car tests set the controls through Drive, advance by
 * Frames or Seconds, and read speed, gear, engine speed and wheel slip. A frame counts as 0.02 s,
 * so 50 of them make a second. The gearbox tables start from a fresh state and make one update per
 * row, while the neutral test carries one state through many steps.
 */
#include <algorithm>
#include <cmath>

#include "platform/vehicle/drivetrain.h"
#include "vehicle_fixture.h"

using namespace vd;

namespace {
// Multiply km/h by this to get m/s: 50 km/h is 13.9 m/s.
constexpr float kKmh = 1 / 3.6f;
constexpr float kRadPerSecToRpm = 60.0f / 6.2831853f;

// Full throttle from rest for a while, on ground of some grip, with the steering held.
struct FullThrottleCase {
    const char* name;
    bool tractionControl;
    float groundFriction;
    float steer;
    float seconds;
    float reach50Within;    // s; 0 leaves the launch unchecked
    // Counts changes in both directions, so a box that hunts between two gears goes over it
    // quickly.
    int maxShifts;
    float minSpinSeconds;   // the rear wheels must spin (more than 2 m/s of slip) this long
    float minEndSpeedKmh;
};

const FullThrottleCase kFullThrottle[] = {
    {"traction control off on asphalt launches hard", false, 1.0f, 0, 6, 5.0f, 2, 0, 60},
    {"traction control on on asphalt", true, 1.0f, 0, 6, 5.0f, 2, 0, 60},
    {"traction control off on a wet road: the rear wheels spin, the box holds", false, 0.4f, 0, 10, 0, 2, 5, 25},
    {"traction control off at full lock: a power slide, the box holds", false, 1.0f, 1, 10, 0, 2, 3, 10},
};
}  // namespace

TEST_F(VehicleTest, FullThrottleFromRestLaunchesAndNeverHuntsForGears) {
    for (const FullThrottleCase& c : kFullThrottle) {
        SCOPED_TRACE(c.name);
        // The cases share one car, so each starts by putting it back at the origin, facing
        // forward. Its present height is kept so that it does not drop onto or sink into the
        // ground.
        carObject->transform().SetPose(Vec3(0, position().y, 0), QuatIdentity());
        car->Halt();
        // Clears what the last case left in the drivetrain, such as a locked clutch. Without this
        // the result would depend on the order of the rows.
        car->drive = {};
        ground->GetComponent<MeshCollider>()->friction = c.groundFriction;
        car->tractionControl = c.tractionControl;
        Drive(0, 0, 1, 0);
        // Two seconds on the brake let the car settle; the launch is only worth timing from rest,
        // hence the ASSERT.
        Seconds(2);
        ASSERT_NEAR(car->speed(), 0.0f, 0.05f);

        Drive(c.steer, 1, 0, 0);
        float reached50 = -1, spinning = 0;
        int shifts = 0, gear = car->currentGear();
        // Counts from 1 so that i * 0.02 is the time already driven: reaching the speed on frame
        // 150 gives 3 s.
        for (int i = 1; i <= static_cast<int>(c.seconds * 50); ++i) {
            Frames(1);
            // Uses the length of the velocity, not the forward speed, so a car sliding sideways at
            // full lock is measured too.
            if (reached50 < 0 && glm::length(body().velocity()) >= 50 * kKmh) reached50 = i * 0.02f;
            if (car->currentGear() != gear) {
                ++shifts;
                gear = car->currentGear();
            }
            // Both rear wheels must slip at once; a single wheel spinning up does not count.
            if (car->wheels[2].forwardSlip > 2 && car->wheels[3].forwardSlip > 2) spinning += 0.02f;
        }
        if (c.reach50Within > 0) {
            // Needed beside the upper bound, because the starting value of -1 would pass that one.
            EXPECT_GT(reached50, 0.0f) << "never reached 50 km/h";
            EXPECT_LT(reached50, c.reach50Within);
        }
        EXPECT_LE(shifts, c.maxShifts);
        EXPECT_GE(spinning, c.minSpinSeconds);
        EXPECT_GT(glm::length(body().velocity()), c.minEndSpeedKmh * kKmh);
    }
}

TEST_F(VehicleTest, EngineSpeedComesFromTheDrivenWheelsOnceTheClutchHasTakenUp) {
    Drive(0, 1, 0, 0);
    Seconds(0.2);
    // Pulling away the clutch slips: the engine runs well above what the wheels give it.
    auto shaftRpm = [&] {
        // The mean of the two rear wheels, as they may turn at different speeds in a bend. At 20
        // rad/s and the 12.6:1 of 1st gear the shaft turns at 252 rad/s, about 2400 rpm.
        float omega = 0.5f * (car->wheels[2].angularVelocity + car->wheels[3].angularVelocity);
        return omega * OverallRatio(car->drivetrain.transmission, car->currentGear()) * kRadPerSecToRpm;
    };
    EXPECT_FALSE(car->drive.clutchLocked);
    EXPECT_GT(car->engineRpm(), shaftRpm() + 1000);
    EXPECT_GT(car->engineRpm(), car->drivetrain.clutch.biteRpm);
    Seconds(2.5);  // still in 1st
    // The clutch is compared in 1st gear only; a shift by now would mean the moment measured is
    // not the one intended.
    ASSERT_EQ(car->currentGear(), 1);
    EXPECT_TRUE(car->drive.clutchLocked);
    EXPECT_NEAR(car->engineRpm(), shaftRpm(), 1.0f);
    EXPECT_LE(car->engineRpm(), car->drivetrain.engine.redlineRpm);
}

TEST_F(VehicleTest, FullLockAtWalkingPaceDrivesANineMetreCircle) {
    // Slow enough for the tyres to roll round without sliding: 3 m/s on a radius of 4.5 m asks for
    // only 2 m/s² sideways.
    car->maxForwardSpeed = 3;
    Drive(1, 1, 0, 0);
    Seconds(10);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    // Twenty seconds at about 3 m/s is some 60 m, over two laps of a 28 m circle, so the extremes
    // cover the whole circle. Their difference is the diameter wherever the centre lies.
    for (int i = 0; i < 20 * 50; ++i) {
        Frames(1);
        minX = std::min(minX, position().x), maxX = std::max(maxX, position().x);
        minZ = std::min(minZ, position().z), maxZ = std::max(maxZ, position().z);
    }
    EXPECT_NEAR(maxX - minX, 9.0f, 0.8f);
    EXPECT_NEAR(maxZ - minZ, 9.0f, 0.8f);
}

// The gearbox's decisions alone, on the default ratios (1st 12.6:1 overall, 2nd 7.8:1).
struct GearboxCase {
    const char* name;
    int gear;
    float timeInGear;  // s
    float throttle;
    float engineRpm;
    float wheelSpin;
    // The gear right after a single update. A shift that takes time already shows the new gear
    // here, with shifting set.
    int expected;
    bool shifting;
};

// The fourth row starts where the first ends up: 6400 rpm in 1st becomes about 3950 in 2nd, which
// must not trigger a shift back. The last two rows have no time in gear at all, so changes into
// and out of reverse do not wait for the minimum that blocks the third row.
const GearboxCase kGearbox[] = {
    {"upshift past the shift-up speed", 1, 2, 1, 6400, 0, 2, true},
    {"no upshift while the driven wheels spin", 1, 2, 1, 7000, 0.6f, 1, false},
    {"no shift within the minimum time in gear", 1, 0.5f, 1, 6400, 0, 1, false},
    {"an upshift lands above the shift-down speed: no shift back", 2, 2, 1, 6400 * 2.1f / 3.4f, 0, 2, false},
    {"a car braked to a stop in 4th drops straight to 1st", 4, 2, 0, 0, 0, 1, true},
    {"slowing in 3rd drops one gear", 3, 2, 0, 2400, 0, 2, true},
    {"no upshift from the top gear", 5, 2, 1, 6900, 0, 5, false},
    {"reverse at once, with no shift time", 3, 0, -1, 3000, 0, -1, false},
    {"drive from reverse at once into 1st", -1, 0, 1, 0, 0, 1, false},
};

TEST(Gearbox, ShiftsOnEngineSpeedWithHysteresisAndHoldsWhileTheWheelsSpin) {
    const TransmissionSettings t;
    for (const GearboxCase& c : kGearbox) {
        SCOPED_TRACE(c.name);
        GearboxState box;
        box.gear = c.gear;
        box.timeInGear = c.timeInGear;
        UpdateGearbox(t, box, c.throttle, c.engineRpm, c.wheelSpin, 0.02f);
        EXPECT_EQ(box.gear, c.expected);
        EXPECT_EQ(box.shifting, c.shifting);
    }
}

// The manual mode of the same gearbox: the lever's gear and nothing else, however the engine
// revs; into and out of neutral, or between drive and reverse, at once.
TEST(Gearbox, ManualModeHoldsTheSelectedGear) {
    const TransmissionSettings t;
    struct Case {
        const char* name;
        // gear is the one engaged, selected the lever's; 0 is neutral and -1 reverse.
        int gear, selected;
        float throttle, engineRpm;
        int expected;
        bool shifting;
    } cases[] = {
        {"no upshift at the redline", 2, 2, 1, 6900, 2, false},
        {"no downshift when slow", 4, 4, 0, 900, 4, false},
        {"a lever shift synchronises like any other", 2, 3, 1, 5000, 3, true},
        {"into neutral at once", 3, 0, 1, 4000, 0, false},
        {"out of neutral at once", 0, 1, 1, 3000, 1, false},
        {"reverse from neutral at once, whatever the pedal", 0, -1, 1, 1000, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GearboxState box;
        box.manual = true;
        box.gear = c.gear;
        box.selected = c.selected;
        // Well past the 2 s that is enough in the automatic table, so a gear that holds is held by
        // the lever and not by the minimum time.
        box.timeInGear = 5;
        UpdateGearbox(t, box, c.throttle, c.engineRpm, 0, 0.02f);
        EXPECT_EQ(box.gear, c.expected);
        EXPECT_EQ(box.shifting, c.shifting);
    }
}

// Neutral: nothing reaches the wheels, and the engine revs on the pedal alone.
TEST(Drivetrain, NeutralRevsFreelyAndDrivesNothing) {
    DrivetrainSettings s;
    DrivetrainState st;
    st.gearbox.manual = true;
    st.gearbox.gear = 0;
    st.gearbox.selected = 0;
    float maxTorque = 0;
    for (int i = 0; i < 50; ++i) {
        WheelDrive d = StepDrivetrain(s, st, 1, 1, false, 0, 0, 2, 0.02f);
        // The absolute value, so that engine drag pulling the wheels backwards would show as well
        // as drive.
        maxTorque = std::max(maxTorque, std::fabs(d.torque));
    }
    EXPECT_EQ(maxTorque, 0);
    EXPECT_GT(st.engineRpm, 4000);
    EXPECT_LE(st.engineRpm, s.engine.redlineRpm);
    // Only the throttle changes, from 1 to 0, and the same state runs on: after one second of
    // revving, three seconds off the pedal must bring the engine back to within 1 rpm of idle.
    for (int i = 0; i < 150; ++i) StepDrivetrain(s, st, 0, 1, false, 0, 0, 2, 0.02f);
    EXPECT_NEAR(st.engineRpm, s.engine.idleRpm, 1);
}
