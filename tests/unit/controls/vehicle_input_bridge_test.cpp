/*
 * Checks the path from pedals and wheel angle to the car's inputs, and the reset that puts a car
 * back on its wheels. A table drives the pure mapping function first; the fixture then adds the
 * bridge and the reset component to the road car and runs real frames, so that the order of frame,
 * physics step and car update counts too. Pedals and wheel angle are static, so they are zeroed
 * before and after each fixture test.
 */
#include "controls/vehicle_input_bridge.h"

#include "../vehicle/vehicle_fixture.h"
#include "controls/car_reset.h"
#include "controls/steer.h"

using namespace vd;

namespace {

struct MapCase {
    const char* name;
    float wheelAngle;
    int gaz, fren, brake, elFreni;
    float speed;
    bool continuous, ctrl;
    // In the order steering, throttle, brake, handbrake.
    VehicleInputs expected;
};

// Steering is the wheel angle divided by -500, so 250 gives -0.5 and 700 gives -1.4, unclamped. In
// continuous mode the reverse pedal beats the forward one, and either beats the service brake. In
// the other mode the reverse pedal acts as the brake unless Ctrl is held, and may then be on
// together with the throttle.
const MapCase kMapCases[] = {
    {"only the service brake", 0, 0, 0, 1, 0, 0, true, false, {0, 0, 1, 0}},
    {"forward pedal beats the service brake", 0, 1, 0, 1, 0, 0, true, false, {0, 1, 0, 0}},
    {"forward pedal rolling back at 2 m/s brakes", 0, 1, 0, 0, 0, -2, true, false, {0, 0, 1, 0}},
    {"forward pedal rolling back just under 0.1 m/s drives", 0, 1, 0, 0, 0, -0.1f, true, false, {0, 1, 0, 0}},
    {"reverse pedal at +10 m/s reverses", 0, 0, 1, 0, 0, 10, true, false, {0, -1, 0, 0}},
    {"both drive pedals: reverse wins", 0, 1, 1, 1, 0, 0, true, false, {0, -1, 0, 0}},
    {"wheel 250 left", 250, 0, 0, 0, 0, 0, true, false, {-0.5f, 0, 0, 0}},
    {"wheel 500 right", -500, 0, 0, 0, 0, 0, true, false, {1, 0, 0, 0}},
    {"tilt 700 beyond the wheel's range", 700, 0, 0, 0, 0, 0, true, false, {-1.4f, 0, 0, 0}},
    {"handbrake", 0, 0, 0, 0, 1, 5, true, false, {0, 0, 0, 1}},
    {"non-continuous: reverse pedal brakes", 0, 1, 1, 0, 1, 3, false, false, {0, 1, 1, 1}},
    {"non-continuous with Ctrl: reverse pedal reverses", 0, 1, 1, 0, 0, 3, false, true, {0, -1, 0, 0}},
    {"non-continuous ignores the service brake", 0, 0, 0, 1, 0, 0, false, false, {0, 0, 0, 0}},
};

class BridgeTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        ResetShared();
        bridge = carObject->AddComponent<VehicleInputBridge>();
        reset = carObject->AddComponent<CarReset>();
        // One frame lets the bridge find the car on its own object before a test relies on it.
        Frames(1);
    }
    void TearDown() override {
        ResetShared();
        VehicleTest::TearDown();
    }
    static void ResetShared() {
        VehicleInputBridge::gaz = VehicleInputBridge::fren = VehicleInputBridge::elFreni = VehicleInputBridge::brake = 0;
        steer::wheelAngle = 0;
    }
    void KeyFrame(Key k, bool down, double dt) {
        Input::SetKey(k, down);
        engine.RunFrame(dt);
        // Ends the press after one frame; left in place, the edge could count as a new press in
        // the next.
        Input::ClearEdges();
    }
    VehicleInputBridge* bridge = nullptr;
    CarReset* reset = nullptr;
};

}  // namespace

TEST(VehicleInputBridgeMap, FollowsTheMappingRule) {
    for (const MapCase& c : kMapCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VehicleInputBridge::Map(c.wheelAngle, c.gaz, c.fren, c.brake, c.elFreni, c.speed, c.continuous, c.ctrl),
                  c.expected);
    }
}

TEST_F(BridgeTest, BindsTheCarOnItsObjectAndFeedsItInTheSameStep) {
    EXPECT_EQ(bridge->targetCar.get(), car);
    VehicleInputBridge::gaz = 1;
    steer::wheelAngle = 700;
    Frames(1);
    EXPECT_FLOAT_EQ(car->throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(car->steerInput, -1.4f);
    EXPECT_FLOAT_EQ(car->wheels[0].steerAngle, -car->steering.maxAngle);  // saturated by the car
    // A load of 1 in the same frame needs the bridge to run before the car in the step; the other
    // order would show the load a step late.
    EXPECT_FLOAT_EQ(car->drive.engineLoad, 1.0f);  // the car's step already drove with it
}

TEST_F(BridgeTest, ControlKeysTurnTheReversePedalIntoReverseWhenNotContinuous) {
    bridge->continuousForwardAndReverse = false;
    VehicleInputBridge::fren = 1;
    // Each key is pressed and released in turn, so the pedal must go back to braking before the
    // second key is tried.
    for (Key ctrl : {Key::LeftCtrl, Key::RightCtrl}) {
        Input::SetKey(ctrl, true);
        Frames(1);
        EXPECT_FLOAT_EQ(car->throttleInput, -1.0f);
        EXPECT_FLOAT_EQ(car->brakeInput, 0.0f);
        Input::SetKey(ctrl, false);
        Frames(1);
        EXPECT_FLOAT_EQ(car->throttleInput, 0.0f);
        EXPECT_FLOAT_EQ(car->brakeInput, 1.0f);
    }
}

TEST_F(BridgeTest, ForwardPedalBrakesABackwardRollThenDrives) {
    Launch(-2);
    VehicleInputBridge::gaz = 1;
    Frames(1);
    EXPECT_FLOAT_EQ(car->brakeInput, 1.0f);
    EXPECT_FLOAT_EQ(car->throttleInput, 0.0f);
    int steps = 0;
    // The bound ends the loop if the throttle does not come, and the check below then fails
    // instead of the test hanging.
    while (car->throttleInput == 0 && steps < 100) {
        Frames(1);
        ++steps;
    }
    EXPECT_LT(steps, 50);
    EXPECT_GE(car->speed(), -0.15f);  // it drove only once the backward roll was gone
    Seconds(2);
    EXPECT_GT(car->speed(), 3.0f);
}

TEST_F(BridgeTest, ReturnTwiceWithinOneStepResetsOnce) {
    float rest = position().y;
    // Frames of 5 ms: four to a physics step. Down, up, down again, then the step.
    KeyFrame(Key::Return, true, 0.005);
    KeyFrame(Key::Return, false, 0.005);
    KeyFrame(Key::Return, true, 0.005);
    // The key press is only noted in the frame; the lift waits for the physics step. Being a flag,
    // it folds both presses into one lift of 1.6, where two would give 3.2.
    EXPECT_TRUE(bridge->resetPending);
    EXPECT_NEAR(position().y, rest, 1e-3f);
    KeyFrame(Key::Return, false, 0.005);
    // Confirms the timing the test rests on: the step falls in this fourth frame, 4 * 5 ms after
    // the start.
    ASSERT_EQ(engine.fixedStepsLastFrame(), 1);
    EXPECT_FALSE(bridge->resetPending);
    EXPECT_NEAR(position().y, rest + 1.6f, 0.02f);
    Frames(1);
    EXPECT_LT(position().y, rest + 1.6f);  // falling back, not lifted again
}

TEST_F(BridgeTest, ResetCarIsGatedForOneSecondOfGameTime) {
    // Reads the height right around the call, with no frame between, so only the lift itself can
    // pass the 1.5 mark.
    auto lifted = [&] {
        float before = position().y;
        reset->ResetCar();
        return position().y - before > 1.5f;
    };
    ASSERT_TRUE(reset->resetLimiter);
    EXPECT_TRUE(lifted());
    EXPECT_FALSE(reset->resetLimiter);
    Seconds(0.5);
    EXPECT_FALSE(lifted());  // within the second: nothing
    Time::SetTimeScale(0);
    Seconds(3);              // paused time does not count
    EXPECT_FALSE(reset->resetLimiter);
    Time::SetTimeScale(1);
    // Game time now stands at 0.5 + 0.4 = 0.9 s, and the next wait makes it 1.1. The refused call
    // at 0.5 s must not restart the second, or the gate would stay shut until 1.5.
    Seconds(0.4);
    EXPECT_FALSE(reset->resetLimiter);
    Seconds(0.2);
    EXPECT_TRUE(reset->resetLimiter);
    EXPECT_TRUE(lifted());
}

// The gate is opened by a wait that dies with the object's activity. Unless deactivation or
// reactivation opened it, no later reset would be accepted.
TEST_F(BridgeTest, AResetGateCutOffByDeactivationOpensAgain) {
    reset->ResetCar();
    ASSERT_FALSE(reset->resetLimiter);
    carObject->SetActive(false);  // its wait ends with it
    Seconds(2);
    carObject->SetActive(true);
    EXPECT_TRUE(reset->resetLimiter);
}

TEST_F(BridgeTest, ResetVehicleKeepsOnlyTheHeadingLiftsAndStops) {
    carObject->transform().SetPose(Vec3(5, 0.5f, 7), EulerDegrees(Vec3(20, 30, 90)));  // on its side
    Frames(1);
    body().SetVelocity(Vec3(3, 1, 2));
    body().SetAngularVelocity(Vec3(1, 2, 3));
    Vec3 before = position();
    float heading = carObject->transform().localEulerAngles().y;
    ResetVehicle(*car);
    Vec3 e = carObject->transform().eulerAngles();
    // DeltaAngle takes the short way round, so 359.99 counts as close to 0.
    EXPECT_NEAR(DeltaAngle(e.x, 0), 0.0f, 0.01f);
    EXPECT_NEAR(DeltaAngle(e.z, 0), 0.0f, 0.01f);
    EXPECT_NEAR(DeltaAngle(e.y, heading), 0.0f, 0.01f);
    EXPECT_NEAR(glm::length(position() - (before + Vec3(0, 1.6f, 0))), 0.0f, 1e-4f);
    EXPECT_EQ(body().velocity(), Vec3(0.0f));
    EXPECT_EQ(body().angularVelocity(), Vec3(0.0f));
    Seconds(3);
    EXPECT_GT(carObject->transform().up().y, 0.99f);  // lands on its wheels
}

// Uses the plain physics fixture, so the lonely object has no vehicle to bind. Return must then
// leave no pending reset behind.
TEST_F(PhysicsTest, BridgeWithoutACarDoesNothing) {
    GameObject* o = world.CreateObject("lonely");
    auto* bridge = o->AddComponent<VehicleInputBridge>();
    Frames(1);
    Input::SetKey(Key::Return, true);
    Frames(1);
    Input::ClearEdges();
    EXPECT_FALSE(bridge->resetPending);
    EXPECT_FALSE(bridge->targetCar);
}
