#include "parking_autopilot.h"

#include <algorithm>
#include <cmath>

#include "controls/button_ic.h"
#include "controls/steer.h"
#include "controls/vehicle_input_bridge.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vd {
namespace {
constexpr float kRadToDeg = 57.2957795f;
Vec2 Flat(const Vec3& v) { return {v.x, v.z}; }
}  // namespace

void ParkingAutopilot::BuildRuns(Vec2 from) {
    runs_.clear();
    for (const RoutePoint& p : route) {
        if (runs_.empty() || runs_.back().reverse != p.reverse) {
            Run r;
            r.reverse = p.reverse;
            r.points.push_back(runs_.empty() ? from : runs_.back().points.back());
            runs_.push_back(r);
        }
        runs_.back().points.push_back({p.x, p.z});
    }
}

float ParkingAutopilot::Length(const Run& r) const {
    float len = 0;
    for (std::size_t i = 1; i < r.points.size(); ++i) len += glm::distance(r.points[i - 1], r.points[i]);
    return len;
}

Vec2 ParkingAutopilot::PointAt(const Run& r, float s) const {
    for (std::size_t i = 1; i < r.points.size(); ++i) {
        float seg = glm::distance(r.points[i - 1], r.points[i]);
        if (s <= seg || i + 1 == r.points.size()) {
            // Past the end the last segment goes on, so the car lines up with it.
            Vec2 dir = seg > 1e-4f ? (r.points[i] - r.points[i - 1]) / seg : Vec2(0, 1);
            return r.points[i - 1] + dir * s;
        }
        s -= seg;
    }
    return r.points.back();
}

float ParkingAutopilot::Project(const Run& r, Vec2 p, float from) const {
    float best = from, bestD = 1e9f, base = 0;
    for (std::size_t i = 1; i < r.points.size(); ++i) {
        Vec2 a = r.points[i - 1], b = r.points[i];
        float seg = glm::distance(a, b);
        if (seg > 1e-4f) {
            float t = std::clamp(glm::dot(p - a, b - a) / (seg * seg), 0.0f, 1.0f);
            float d = glm::distance(p, a + (b - a) * t);
            float s = base + t * seg;
            if (d < bestD && s >= from - 0.5f) {
                bestD = d;
                best = s;
            }
        }
        base += seg;
    }
    return std::max(best, from);
}

void ParkingAutopilot::Start() {
    if (VehicleController* c = car.get()) BuildRuns(Flat(c->transform().position()));
}

void ParkingAutopilot::Think() {
    Drive();
    // The brake pedal's shared flag, which the in-car buttons copy into the bridge every frame.
    button_ic::frenDurumu = VehicleInputBridge::brake != 0;
}

void ParkingAutopilot::Drive() {
    VehicleController* c = car.get();
    VehicleInputBridge::gaz = VehicleInputBridge::fren = VehicleInputBridge::elFreni = 0;
    VehicleInputBridge::brake = 0;
    if (!c || done_ || runs_.empty()) {
        VehicleInputBridge::brake = 1;
        steer::wheelAngle = 0;
        return;
    }
    const Run& r = runs_[static_cast<std::size_t>(run_)];
    Transform& t = c->transform();
    Vec2 fwd = glm::normalize(Flat(t.forward()));
    Vec2 right(fwd.y, -fwd.x);  // +X when facing +Z
    float v = c->speed();
    float speedThatWay = r.reverse ? -v : v;

    // The route is the rear axle's: the point whose path the steering sets exactly, both ways.
    Vec2 rear = Flat(t.position()) + fwd * c->wheelSettings[2].position.z;
    progress_ = Project(r, rear, progress_);
    // A driver who acts a moment late steers from where the car will be by then.
    const float heading = std::atan2(fwd.x, fwd.y);
    const double now = Time::time();
    if (reaction > 0 && now > lastThought_) {
        const float turned =
            std::remainder(heading - lastHeading_, 6.2831853f) / static_cast<float>(now - lastThought_) * reaction;
        rear += fwd * v * reaction;
        fwd = Vec2(fwd.x * std::cos(turned) + fwd.y * std::sin(turned), -fwd.x * std::sin(turned) + fwd.y * std::cos(turned));
        right = Vec2(fwd.y, -fwd.x);
    }
    lastHeading_ = std::atan2(glm::normalize(Flat(t.forward())).x, glm::normalize(Flat(t.forward())).y);
    lastThought_ = now;
    float length = Length(r);
    // Near the end, what is left is measured along the last stretch, so an overshoot reads as
    // negative and is driven back.
    float remaining = length - progress_;
    if (remaining < 1.5f) {
        Vec2 end = r.points.back();
        Vec2 before = PointAt(r, std::max(0.0f, length - 1.5f));
        Vec2 dir = glm::distance(end, before) > 1e-3f ? glm::normalize(end - before) : fwd;
        remaining = glm::dot(end - rear, dir);
    }
    bool last = run_ + 1 == static_cast<int>(runs_.size());
    float tolerance = last ? 0.1f : 0.35f;

    if (std::fabs(remaining) < tolerance) {
        VehicleInputBridge::brake = 1;
        steer::wheelAngle = 0;
        if (std::fabs(v) < 0.05f) {
            if (last) done_ = true;
            else {
                ++run_;
                progress_ = 0;
            }
        }
        return;
    }
    if (remaining < 0) {
        // Past the end: creep back to it with the wheels straight.
        steer::wheelAngle = 0;
        if (speedThatWay > 0.05f) VehicleInputBridge::brake = 1;
        else if (-speedThatWay < 0.4f) (r.reverse ? VehicleInputBridge::gaz : VehicleInputBridge::fren) = 1;
        return;
    }

    // On keys the wheel takes most of a second from lock to lock, so such a driver aims further
    // down the path and starts each turn sooner.
    const float keyLead = reaction > 0 ? kKeyWheelLead : 0.0f;
    Vec2 target = PointAt(r, progress_ + (r.reverse ? reverseLookAhead : lookAhead) + std::fabs(v) * keyLead);
    Vec2 d = target - rear;
    float lx = glm::dot(d, right);
    float lz = glm::dot(d, fwd);
    float l2 = std::max(lx * lx + lz * lz, 0.25f);
    float wheelbase = std::fabs(c->wheelSettings[0].position.z - c->wheelSettings[2].position.z);
    // The circle through the rear axle, tangent to the car, that meets the target: the same
    // steering reaches it forwards or backwards.
    float angle = std::atan(wheelbase * 2.0f * lx / l2) * kRadToDeg;
    float limit = std::max(c->steerLimitNow(), 1.0f);
    steer::wheelAngle = -500.0f * std::clamp(angle / limit, -1.0f, 1.0f);

    float cruise = r.reverse ? reverseSpeed : cruiseSpeed;
    float want = std::min(cruise, std::sqrt(2.0f * comfortableBraking * std::max(remaining - 0.1f, 0.0f)) + 0.25f);
    if (speedThatWay < -0.1f) {
        VehicleInputBridge::brake = 1;  // still rolling the other way
    } else if (speedThatWay < want - 0.15f) {
        (r.reverse ? VehicleInputBridge::fren : VehicleInputBridge::gaz) = 1;
    } else if (speedThatWay > want + 0.25f) {
        VehicleInputBridge::brake = 1;
    }
}

}  // namespace vd
