#pragma once
// Drives a parking level's route the way a player would: it only presses the shared pedal
// flags and turns the shared steering angle, exactly as the on-screen controls write them, and
// the input bridge does the rest. The route is cut into runs of one direction; along each run it
// steers the rear axle for a point a little ahead on the path (pure pursuit), holds its speed by
// what the car actually does, stops at the run's end and drives back to it after an overshoot.
#include <vector>

#include "content/level_data.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace vd {

class VehicleController;

class ParkingAutopilot : public Component {
public:
    std::vector<RoutePoint> route;
    Handle<VehicleController> car;
    float cruiseSpeed = 4.0f;         // m/s forwards
    float reverseSpeed = 2.0f;        // m/s backwards
    float comfortableBraking = 1.5f;  // m/s^2 planned; the car can brake much harder
    float lookAhead = 3.0f;           // m along the path
    float reverseLookAhead = 2.5f;
    bool byHand = false;  // a driver model runs Think itself and presses the keys
    float reaction = 0;   // s its driver acts late: it steers from where the car will be
    static constexpr float kKeyWheelLead = 0.4f;  // s further ahead a driver on keys aims

    void Think();  // one step of steering and pedals, written to the shared values

    bool finished() const { return done_; }
    int run() const { return run_; }

    void Start() override;
    void Update() override { if (!byHand) Think(); }

private:
    void Drive();
    struct Run {
        std::vector<Vec2> points;  // from where the run starts
        bool reverse = false;
    };
    void BuildRuns(Vec2 from);
    Vec2 PointAt(const Run& r, float s) const;
    float Length(const Run& r) const;
    float Project(const Run& r, Vec2 p, float from) const;

    std::vector<Run> runs_;
    int run_ = 0;
    float progress_ = 0;  // metres along the current run
    bool done_ = false;
    float lastHeading_ = 0;
    double lastThought_ = -1;
};

}  // namespace vd
