#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace vd {

class GameObject;
class Rigidbody;
class TrafficLane;
class World;

// A car of the traffic: a kinematic body (tagged "TrafficCar") that drives along its lane, keeps
// its distance to whatever body is ahead (the car in front, or the player's car standing in its
// way) and waits before a stop line whose light stops traffic.
class TrafficCar : public Component {
public:
    Handle<TrafficLane> lane;
    float distance = 0;      // of the car's centre along the lane, metres
    float speed = 0;         // m/s now
    float maxSpeed = 14.0f;
    float acceleration = 2.5f;
    float braking = 5.0f;    // comfortable deceleration, m/s^2; it brakes up to twice as hard if it must
    float length = 4.4f;     // bumper to bumper
    float gap = 2.5f;        // how far short of a car or a line it stops
    float lookAhead = 40.0f;
    float rideHeight = 0;    // height of the object's origin over the lane

    // Metres of free road ahead of the front bumper found in the last step, and why it ended.
    float freeRoad() const { return freeRoad_; }

    void Awake() override;
    void FixedUpdate() override;

private:
    TrafficLane* NextLane(const TrafficLane& l) const;
    Vec3 PointAhead(const TrafficLane& l, float at) const;
    float StopLineAhead(const TrafficLane& l, float front) const;
    float BodyAhead(const TrafficLane& l, float front) const;
    void Advance(float metres);
    Rigidbody* body_ = nullptr;
    float freeRoad_ = 0;
    int turns_ = 0;
};

// A traffic car with its box collider and kinematic body, placed on a lane.
GameObject* MakeTrafficCar(World& world, std::string name, TrafficLane* lane, float distance);

}  // namespace vd
