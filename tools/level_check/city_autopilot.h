#pragma once
// Drives a city route the way a careful player would, through the same shared pedal flags and
// steering angle the on-screen controls write. Two feedback loops: the steering turns for a point
// a little ahead on the lane (pure pursuit from the rear axle), and the pedals hold the speed the
// road allows: the cruising speed, slower into a turn, and a stop before whatever comes first of
// a light that is red (or yellow with room to stop), traffic in the lane or crossing it, an
// oncoming car on a left turn, and the end of the route.
#include <deque>
#include <string>

#include "content/city_plan.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class CityMapInfo;
class VehicleController;

class CityAutopilot : public Component {
public:
    CityRoute route;
    Handle<VehicleController> car;
    Handle<CityMapInfo> map;
    float cruiseSpeed = 10.0f;       // m/s on the straight
    float rightTurnSpeed = 4.0f;
    float leftTurnSpeed = 4.5f;
    float comfortableBraking = 2.5f;  // m/s^2 planned
    bool byHand = false;              // a driver model runs Think itself and presses the keys
    float reaction = 0;               // s its driver takes to act: stops are planned that much sooner
    bool obeysLights = true;          // against the clock, with no penalty for a red, a player goes on

    void Think();  // one step of steering and pedals, written to the shared values
    // Drives at a share of the planned speeds.
    void SetPace(float pace) {
        // A slower car takes longer across the oncoming lane, so it wants a longer gap.
        pace_ = pace;
        cruiseSpeed *= pace;
        rightTurnSpeed *= pace;
        leftTurnSpeed *= pace;
    }

    float progress() const { return s_; }
    float distanceDriven() const { return driven_; }
    // What the car waits for just now ("red light", "traffic", ...), for the report.
    const std::string& waitingFor() const { return waiting_; }

    void Start() override;
    void Update() override { if (!byHand) Think(); }

private:
    void Steer(VehicleController& car, float v);
    void Pedals(float target, float v, float left);  // left: metres to the finish
    float TrafficAhead(float front, bool predict) const;
    bool OncomingTraffic(const RouteJunction& j, float secondsToLine) const;
    bool JunctionBusy(const RouteJunction& j) const;
    float CrossWidth(const RouteJunction& j) const;  // of the road crossed there
    float s_ = 0;
    float driven_ = 0;
    bool started_ = false;
    Vec3 last_{0.0f};
    std::deque<float> speeds_;  // over the last reaction time, for where the speed is heading
    int committed_ = -1;   // the last junction the car has decided to drive through
    int yellowStop_ = -1;  // the junction whose yellow it has begun to stop for
    float pace_ = 1;
    std::string waiting_;
};

}  // namespace vd
