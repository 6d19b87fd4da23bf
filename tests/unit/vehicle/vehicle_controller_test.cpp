#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "vehicle_fixture.h"

using namespace vd;

namespace {
constexpr float kG = 9.81f;
}

TEST_F(VehicleTest, FullThrottleReachesTheForwardLimitAndHoldsWithinTwoPercent) {
    for (float limit : {15.0f, 30.0f}) {
        SCOPED_TRACE(limit);
        car->maxForwardSpeed = limit;
        Drive(0, 1, 0, 0);
        float reachedAt = -1, low = 1e9f, high = -1e9f;
        for (int i = 0; i < 40 * 50; ++i) {
            Frames(1);
            float v = car->speed();
            if (reachedAt < 0 && v >= 0.98f * limit) reachedAt = static_cast<float>(i) * 0.02f;
            if (reachedAt >= 0) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
        ASSERT_GE(reachedAt, 0.0f) << "never reached the limit, ended at " << car->speed();
        EXPECT_GE(low, 0.98f * limit);
        EXPECT_LE(high, 1.02f * limit);
        // Coast back to rest for the next limit.
        Drive(0, 0, 1, 0);
        Seconds(8);
        ASSERT_NEAR(car->speed(), 0.0f, 0.05f);
    }
}

TEST_F(VehicleTest, PullsFromRestToHundredKmhLikeARoadCar) {
    Drive(0, 1, 0, 0);
    float t = 0;
    while (car->speed() < 100.0f / 3.6f && t < 20) {
        Frames(1);
        t += 0.02f;
    }
    EXPECT_GT(t, 7.0f);
    EXPECT_LT(t, 9.0f);
    EXPECT_GT(car->currentGear(), 1);  // the automatic box has shifted on the way
    EXPECT_NEAR(carObject->transform().position().x, 0.0f, 0.05f);  // straight, no wander
}

// Stopping distance from 20 m/s on asphalt of grip 1. No tyre can decelerate the car harder
// than its grip allows, and the best tyres (the rear, 1.1) bound that: v^2 / (2 1.1 g) = 18.5 m
// is a hard floor. With the brake assist the wheels run just under their peak (about 0.9 of
// it), so the car must stop within 25 % of v^2 / (2 g) = 20.4 m. Locked wheels only have their
// sliding grip (0.75 of the peak) and take longer, but no more than v^2 / (2 0.75 g) with 15 %
// to spare.
TEST_F(VehicleTest, BrakingFromTwentyStopsWithinWhatTheTyreGripAllows) {
    const float v0 = 20, ideal = v0 * v0 / (2 * 1.0f * kG);
    struct Case {
        bool assist;
        float minDistance, maxDistance;
    };
    for (Case c : {Case{true, ideal / 1.1f, 1.25f * ideal}, Case{false, 1.1f * ideal, 1.15f * ideal / 0.75f}}) {
        SCOPED_TRACE(c.assist);
        car->brakeAssist = c.assist;
        carObject->transform().SetPosition(Vec3(0, position().y, 0));
        Frames(1);
        Launch(v0);
        Vec3 start = position();
        Drive(0, 0, 1, 0);
        float maxRearSlip = 0;
        for (int i = 0; i < 400 && car->speed() > 0.01f; ++i) {
            Frames(1);
            maxRearSlip = std::max(maxRearSlip, car->wheels[2].combinedSlip);
        }
        float distance = glm::length(position() - start);
        EXPECT_GE(distance, c.minDistance);
        EXPECT_LE(distance, c.maxDistance);
        if (c.assist) EXPECT_LT(maxRearSlip, 3.0f);   // never locked
        else EXPECT_GT(maxRearSlip, 10.0f);           // locked and sliding
        Seconds(1);
    }
}

TEST_F(VehicleTest, ReverseDrivesBackwardsUpToTheReverseLimit) {
    car->maxReverseSpeed = 8;
    Drive(0, -1, 0, 0);
    Seconds(2);
    EXPECT_LT(car->speed(), -2.0f);
    EXPECT_LT(position().z, -1.0f);
    EXPECT_EQ(car->currentGear(), -1);
    float low = 0, high = -1e9f;
    for (int i = 0; i < 15 * 50; ++i) {
        Frames(1);
        if (i > 10 * 50) {
            low = std::min(low, car->speed());
            high = std::max(high, car->speed());
        }
    }
    EXPECT_GE(low, -8.0f * 1.02f);
    EXPECT_LE(high, -8.0f * 0.98f);
}

TEST_F(VehicleTest, InputsOutOfRangeAreClampedAndSteeringSaturatesAtTheMaximumAngle) {
    car->steerInput = -1.4f;
    Frames(1);
    EXPECT_FLOAT_EQ(car->wheels[0].steerAngle, -car->steering.maxAngle);
    EXPECT_FLOAT_EQ(car->wheels[1].steerAngle, -car->steering.maxAngle);
    EXPECT_FLOAT_EQ(car->wheels[2].steerAngle, 0.0f);
    EXPECT_FLOAT_EQ(car->steerInput, -1.4f);  // what the game wrote stays as written

    // Throttle 5 drives exactly like throttle 1; brake and handbrake below 0 do nothing.
    car->steerInput = 0;
    auto distanceWith = [&](float throttle, float brake, float handbrake) {
        carObject->transform().SetPose(Vec3(0, position().y, 0), QuatIdentity());
        body().SetVelocity(Vec3(0.0f));
        for (Wheel& w : car->wheels) w.angularVelocity = 0;
        Frames(1);
        Drive(0, throttle, brake, handbrake);
        Seconds(2);
        float z = position().z;
        Drive(0, 0, 1, 0);
        Seconds(4);
        return z;
    };
    float normal = distanceWith(1, 0, 0);
    EXPECT_GT(normal, 5.0f);
    EXPECT_NEAR(distanceWith(5, 0, 0), normal, 0.01f);
    EXPECT_NEAR(distanceWith(1, -3, -3), normal, 0.01f);
    // An input that is not a number counts as released.
    EXPECT_NEAR(distanceWith(1, NAN, NAN), normal, 0.01f);
    EXPECT_NEAR(distanceWith(NAN, 0, 0), 0.0f, 0.01f);
    car->steerInput = NAN;
    Frames(1);
    EXPECT_FLOAT_EQ(car->wheels[0].steerAngle, 0.0f);
    EXPECT_TRUE(std::isfinite(position().x));
}

TEST_F(VehicleTest, HandbrakeTurnSlidesTheRearMoreThanTheFront) {
    car->steeringAssist = false;
    Launch(15);
    Drive(1, 0, 0, 1);
    float front = 0, rear = 0;
    float headingBefore = Heading();
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        front += car->wheels[0].combinedSlip + car->wheels[1].combinedSlip;
        rear += car->wheels[2].combinedSlip + car->wheels[3].combinedSlip;
        if (i > 3) {
            EXPECT_EQ(car->wheels[2].angularVelocity, 0.0f);  // locked
        }
    }
    EXPECT_GT(rear, 1.5f * front);
    EXPECT_GT(DeltaAngle(headingBefore, Heading()), 30.0f);  // the tail swung out to the left
    EXPECT_GT(carObject->transform().up().y, 0.95f);      // on its wheels
}

TEST_F(VehicleTest, ParkedCarCreepsLessThanACentimetreInTenSeconds) {
    Vec3 before = position();
    Seconds(10);
    EXPECT_LT(glm::length(position() - before), 0.01f);
    EXPECT_TRUE(std::all_of(car->wheels.begin(), car->wheels.end(), [](const Wheel& w) { return w.grounded; }));
}

TEST_F(VehicleTest, LongerSuspensionDistanceRaisesTheBody) {
    float before = position().y;
    for (WheelSettings& w : car->wheelSettings) w.suspensionDistance = 0.3f;
    Seconds(2);
    float raised = position().y - before;
    EXPECT_NEAR(raised, 0.1f, 0.02f);  // the sag under the same load stays the same
    for (const Wheel& w : car->wheels) {
        EXPECT_GT(w.compression, 0.1f);
        EXPECT_LT(w.compression, 0.6f);
    }
}

TEST_F(VehicleTest, FortyMetresPerSecondDoesNotPassThroughAThinWall) {
    Box("wall", Vec3(0, 1, 30), Vec3(10, 2, 0.2f))->SetTag("engel");
    Launch(40);
    Drive(0, 1, 0, 0);
    Seconds(2);
    EXPECT_LT(position().z, 30.0f);
}

// Steering input against time, and how far the car may slide sideways (body slip angle) on it.
struct HighSpeedCase {
    const char* name;
    float steer;       // held for 1 s one way, 1 s the other, then straight for 2 s
    float worstSlip;   // degrees
};

TEST_F(VehicleTest, StaysStableAtHundredFiftyKmh) {
    const HighSpeedCase cases[] = {
        {"straight", 0.0f, 0.2f},
        {"gentle lane change, about 0.4 g", 0.01f, 1.5f},
        {"firm lane change, past the grip", 0.03f, 5.0f},
        {"sharp lane change at the grip limit", 0.1f, 16.0f},
    };
    for (const HighSpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        carObject->transform().SetPose(Vec3(0, position().y, 0), QuatIdentity());
        body().SetVelocity(Vec3(0.0f));
        body().SetAngularVelocity(Vec3(0.0f));
        Frames(2);
        Launch(42);
        float worst = 0;
        for (int i = 0; i < 200; ++i) {
            Drive(i < 50 ? c.steer : (i < 100 ? -c.steer : 0.0f), 1, 0, 0);
            Frames(1);
            Vec3 v = body().velocity();
            Transform& t = carObject->transform();
            worst = std::max(worst, std::fabs(std::atan2(glm::dot(v, t.right()), glm::dot(v, t.forward()))) * 57.3f);
            ASSERT_GT(t.up().y, 0.95f) << "rolled at step " << i;
        }
        EXPECT_LT(worst, c.worstSlip);
        EXPECT_GT(car->speed(), 38.0f);
        EXPECT_LT(std::fabs(body().angularVelocity().y), 0.1f);  // settled, not spinning
        if (c.steer == 0) {
            EXPECT_NEAR(position().x, 0.0f, 0.05f);
        }
    }
}

TEST_F(VehicleTest, EachDrivingAidHasItsEffect) {
    // Traction control: full throttle from rest spins the rear wheels much less.
    auto launchSpin = [&](bool tc) {
        car->tractionControl = tc;
        carObject->transform().SetPose(Vec3(0, position().y, 0), QuatIdentity());
        body().SetVelocity(Vec3(0.0f));
        for (Wheel& w : car->wheels) w.angularVelocity = 0;
        Frames(1);
        Drive(0, 1, 0, 0);
        float spin = 0;
        for (int i = 0; i < 50; ++i) {
            Frames(1);
            spin = std::max(spin, car->wheels[2].forwardSlip);
        }
        Drive(0, 0, 1, 0);
        Seconds(3);
        return spin;
    };
    EXPECT_LT(launchSpin(true), 0.6f * launchSpin(false));

    // Steering limit: less road-wheel angle at speed.
    auto angleAt = [&](bool limit) {
        car->steeringLimit = limit;
        car->steeringAssist = false;
        Launch(30);
        Drive(1, 0, 0, 0);
        Frames(1);
        float a = car->wheels[0].steerAngle;
        Drive(0, 0, 1, 0);
        Seconds(5);
        return a;
    };
    EXPECT_FLOAT_EQ(angleAt(false), car->steering.maxAngle);
    EXPECT_LT(angleAt(true), 0.5f * car->steering.maxAngle);

    // Steering assist: in a handbrake slide to the right the front wheels turn back towards
    // the direction of travel.
    auto slideAngle = [&](bool assist) {
        car->steeringLimit = false;
        car->steeringAssist = assist;
        Launch(15);
        Drive(1, 0, 0, 1);
        Seconds(0.6);
        float a = car->wheels[0].steerAngle;
        Drive(0, 0, 1, 1);
        Seconds(5);
        return a;
    };
    EXPECT_FLOAT_EQ(slideAngle(false), car->steering.maxAngle);
    EXPECT_LT(slideAngle(true), 0.5f * car->steering.maxAngle);
    // Brake assist is covered by the stopping test: it keeps the wheels from locking.
}

TEST_F(VehicleTest, WheelDataReportsDriveSpinGroundAndVisuals) {
    GameObject* dirt = world.CreateObject("dirt");
    auto* patch = dirt->AddComponent<BoxCollider>();
    dirt->transform().SetPosition(Vec3(0, -0.49f, 60));
    patch->size = Vec3(20, 1, 20);
    patch->groundKind = GroundKind::OffRoad;
    patch->friction = 0.7f;
    car->maxForwardSpeed = 10;
    Drive(0, 1, 0, 0);
    Seconds(5);
    const Wheel& fl = car->wheels[0];
    EXPECT_FALSE(fl.driven);
    EXPECT_TRUE(car->wheels[2].driven && car->wheels[3].driven);
    EXPECT_NEAR(fl.angularVelocity, car->speed() / fl.settings().radius, 0.1f);  // a free front wheel just rolls
    EXPECT_EQ(fl.groundKind, GroundKind::Asphalt);
    EXPECT_GT(car->engineRpm(), car->drivetrain.engine.idleRpm);
    EXPECT_LE(car->engineRpm(), car->drivetrain.engine.redlineRpm);

    // The visual sits at the wheel's travel and turns with steering and camber.
    car->wheelSettings[1].camber = -3;
    car->steerInput = 0.5f;
    Frames(1);
    Transform& visual = car->wheels[1].visual->transform();
    Vec3 local = carObject->transform().InverseTransformPoint(visual.position());
    EXPECT_NEAR(local.y, -car->wheels[1].springLength, 1e-3f);
    Vec3 axle = glm::inverse(carObject->transform().rotation()) * (visual.rotation() * Vec3(1, 0, 0));
    EXPECT_NEAR(std::atan2(-axle.z, axle.x) * 57.3f, car->wheels[1].steerAngle, 0.5f);
    EXPECT_GT(axle.y, 0.03f);  // negative camber on the right wheel: the axle points up outwards

    // Off-road patch ahead: the wheels report it once the car is on it.
    car->steerInput = 0;
    bool sawOffRoad = false;
    for (int i = 0; i < 10 * 50 && !sawOffRoad; ++i) {
        Frames(1);
        sawOffRoad = car->wheels[0].groundKind == GroundKind::OffRoad;
    }
    EXPECT_TRUE(sawOffRoad);
}

// The open differential lets the two driven wheels turn at their own speeds; the locked one
// (the drift car's) turns them as one, while the car still drives. Full throttle at full lock
// with traction control off: the unloaded inner rear wheel spins up when it may.
TEST_F(VehicleTest, TheDifferentialIsOpenUnlessSetLocked) {
    EXPECT_EQ(car->chassis.differential, Differential::Open);
    auto run = [&](Differential d, float& meanRearSpin) {
        carObject->transform().SetPose(Vec3(0, position().y, 0), QuatIdentity());
        car->Halt();
        car->drive = {};
        car->chassis.differential = d;
        car->tractionControl = false;
        Drive(1, 1, 0, 0);
        float most = 0;
        meanRearSpin = 0;
        for (int i = 0; i < 150; ++i) {
            Frames(1);
            most = std::max(most, std::fabs(car->wheels[2].angularVelocity - car->wheels[3].angularVelocity));
            meanRearSpin += 0.5f * (car->wheels[2].angularVelocity + car->wheels[3].angularVelocity) / 150;
        }
        return most;
    };
    float openSpin = 0, lockedSpin = 0;
    EXPECT_GT(run(Differential::Open, openSpin), 1.0f);
    EXPECT_LT(run(Differential::Locked, lockedSpin), 1e-3f);
    EXPECT_GT(lockedSpin, 5.0f);
}
