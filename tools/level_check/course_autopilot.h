#pragma once
// Drives a lap circuit or a ramp course the way a player would: it only presses the shared drive
// pedal and brake flags and turns the shared steering angle, exactly as the on-screen controls
// write them. Closed loop on both: it steers for a point ahead on the level's route (further
// ahead the faster it goes) and holds the route's planned speed, braking early enough for the
// next slower point. It knows nothing of the car's drivetrain beyond what the speedometer says.
#include <vector>

#include "content/course_levels.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace vd {

class VehicleController;

class CourseAutopilot : public Component {
public:
    std::vector<CoursePoint> route;
    bool closed = false;              // a circuit: the route goes round to its start
    Handle<VehicleController> car;
    float plannedBraking = 4.0f;      // m/s^2 it plans to brake at; the car can do more
    float lateralGrip = 6.0f;         // m/s^2 it turns at, at most
    float speedBand = 0.25f;          // m/s: the pedal goes on below target - band, the brake above target + 3 band
    float pace = 1;                   // share of the planned speeds it drives at; a take-off's speed stays
    bool byHand = false;              // a driver model runs Think itself and presses the keys
    float reaction = 0;               // s its driver acts late: it steers for where the car will be

    void Think();  // one step of steering and pedals, written to the shared values

    void Start() override;
    void FixedUpdate() override { if (!byHand) Think(); }

    float progress() const { return progress_; }
    // Each take-off passed so far: the speed at the kicker's foot, at its lip, the speed
    // planned for the run-up, and how far along the route its lip lies.
    struct TakeOff {
        float foot, speed, planned, lip;
    };
    const std::vector<TakeOff>& takeOffs() const { return takeOffs_; }

private:
    float Length() const;
    Vec2 PointAt(float s) const;
    float SpeedAt(float s) const;
    bool HoldAt(float s) const;
    bool TakeOffNear(float s) const;
    static constexpr float kSignAhead = 150;  // metres before a take-off its speed sign is read
    float Project(Vec2 p) const;
    std::vector<float> along_;  // distance of each route point from the first
    float progress_ = 0;
    std::vector<TakeOff> takeOffs_;
    float footSpeed_ = 0;
    float lastHeading_ = 0;
    double lastThought_ = -1;
};

}  // namespace vd
