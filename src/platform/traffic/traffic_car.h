#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace vd {

class GameObject;
class Rigidbody;
class TrafficLane;
class World;
struct LaneExit;

// A car of the traffic: a kinematic body (tagged "TrafficCar") that drives along its lane, keeps
// its distance to whatever body is ahead (the car in front, or the player's car standing in its
// way), waits before a stop line whose light stops traffic or whose junction it could not leave,
// and passes what stands in its way for no light, or turns off ahead of it. Where its lane has
// ways off (at junctions), it follows a short plan of the ones it will take.
class TrafficCar : public Component {
public:
    Handle<TrafficLane> lane;
    float distance = 0;      // of the car's centre along the lane, metres
    float speed = 0;         // m/s now
    float maxSpeed = 14.0f;
    float acceleration = 2.5f;
    float braking = 5.0f;    // comfortable deceleration, m/s^2; it brakes up to twice as hard if it must, never harder
    float length = 4.4f;     // bumper to bumper
    float gap = 2.5f;        // how far short of a car or a line it stops
    float lookAhead = 40.0f;
    float rideHeight = 0;    // height of the object's origin over the lane
    // Held up for `patience` seconds below `passWhenBelow` of its own pace by something that is
    // not waiting for a light, it pulls out onto one of its lane's passing offsets, once that
    // stretch is clear, and back in past what held it up.
    float patience = 4.0f;
    float passWhenBelow = 0.3f;
    float oncomingClear = 60.0f;  // metres past the cars it passes that must be free on the oncoming side
    float sideSpeed = 3.2f;       // m/s across while pulling out or back in
    // The share of the ways off its lane it takes as it comes to them, drawn from `seed`: the
    // same seed, the same turns. Held up where it cannot pass, it takes a way off ahead of what
    // holds it whatever the draw, if that way is clear.
    float turnChance = 0;
    unsigned seed = 1;
    // Whether it may pass across a junction whose lights it sees green, or only turn off there.
    bool passOnGreen = false;

    // Metres of free road ahead of the front bumper found in the last step, and why it ended.
    float freeRoad() const { return freeRoad_; }
    // Metres to the left of its lane now.
    float offset() const { return offset_; }
    bool passing() const { return passing_; }
    // Times it has turned off ahead of what held it up.
    int turnsOff() const { return turnsOff_; }
    // It stands for a light: at the line, or in a queue whose head waits at one.
    bool waitsForLight() const { return waitsForLight_; }

    void Awake() override;
    void FixedUpdate() override;

private:
    // What holds the car back: metres ahead of the front bumper (or lookAhead: nothing), and
    // whether that is a light (or a queue at one), and the body standing in the way, if any.
    struct Limit {
        float at;
        bool forLight = false;
        Rigidbody* body = nullptr;
        float bodyAt = 0;
        bool exitHeld = false;  // at a stop line because its way out of the junction is taken
    };
    // A line across the lane: `from` metres left of it at the start, moving towards `to` by
    // `slope` metres across per metre along.
    struct Across {
        float from = 0, to = 0, slope = 0;
        float At(float along) const {
            float d = slope * along;
            return to > from ? std::min(to, from + d) : std::max(to, from - d);
        }
    };
    // A way off a lane the car will take: at `at` along the lane it is on by then, measured as
    // its distance is there, it goes on at `toAt` along `to`.
    struct Hop {
        float at;
        TrafficLane* to;
        float toAt;
        const LaneExit* exit;
    };
    // A stretch of the road ahead on one lane: from `start` along the lane, `from` metres ahead
    // of the car's centre, for `length` metres (the last one without end).
    struct Leg {
        const TrafficLane* lane;
        float start, from, length;
        const LaneExit* exit;  // the way off at its end, if any
    };
    void Plan();
    void BuildLegs();
    float Draw();
    template <class F>
    void ForEachLine(float front, F&& f) const;
    bool GiveWayBusy(const LaneExit& exit) const;
    bool TryTurnOff(float front, const Limit& limit);
    float TurnSpeedCap() const;
    Vec3 PointAhead(float at, float offset) const;
    bool CastAlong(float from, float to, Across across, bool bodiesOnly, float& at) const;
    bool Occupied(float from, float to, float offset, bool bodiesOnly) const;
    Limit StopLineAhead(float front) const;
    Limit BodyAhead(float front) const;
    bool StraightAhead(float from, float to) const;
    // Whether a stop line lies within `reach` of the front bumper, not counting green ones if asked.
    bool JunctionWithin(float front, float reach, bool skipGreen = false) const;
    float StandingStretchEnd(float front, float from) const;
    bool TryPass(const TrafficLane& l, float front, float blockerAt);
    void FollowPass(float front, float moved, float dt);
    void Advance(float metres);
    Rigidbody* body_ = nullptr;
    mutable Rigidbody* lastHit_ = nullptr;  // the body the last CastAlong met, if any
    float freeRoad_ = 0;
    float offset_ = 0, slope_ = 0;      // metres left of the lane, and metres across per metre along
    float passOffset_ = 0, passLeft_ = 0;  // while passing: where, and metres still to go before pulling in
    float heldUp_ = 0, stalled_ = 0;
    bool passing_ = false, waitsForLight_ = false;
    std::vector<Hop> plan_;
    float horizon_ = 0;  // along the lane the plan ends on: every way off before it is decided
    std::vector<Leg> legs_;
    int turnsOff_ = 0;
    // The lane it last left, where along it, and where it joined the one it is on.
    const TrafficLane* cameFrom_ = nullptr;
    float leftAt_ = 0, joinedAt_ = 0;
};

// A traffic car with its box collider and kinematic body, placed on a lane.
GameObject* MakeTrafficCar(World& world, std::string name, TrafficLane* lane, float distance);

}  // namespace vd
