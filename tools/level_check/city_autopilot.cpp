#include "city_autopilot.h"

#include <algorithm>
#include <cmath>

#include "content/city.h"
#include "controls/button_ic.h"
#include "controls/steer.h"
#include "controls/vehicle_input_bridge.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_light.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vd {
namespace {
constexpr float kRadToDeg = 57.2957795f;
constexpr float kHalfLength = 2.2f;  // the car's centre to its front bumper
constexpr float kFollowGap = 4.0f;   // bumper to bumper behind traffic
constexpr float kLateRoomPerSecond = 24.0f;  // m more room past a junction per second of reaction
constexpr float kStep = 1.0f / 60.0f;  // Think runs once a frame
constexpr float kLiftOffBand = 1.2f;  // m/s over the speed wanted before a person brakes
constexpr float kCreepOntoSpot = 12.0f;  // m short of the finish
constexpr float kOncomingLook = 75.0f;  // m up the road a left turn waits for, at full pace
constexpr float kLateStopPerSecond = 10.0f;   // m short of a stop per second of reaction
Vec2 Flat(const Vec3& v) { return {v.x, v.z}; }
// Turned by `radians` about the vertical, + from the x axis towards z.
Vec2 Rotated(const Vec2& d, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {d.x * c - d.y * s, d.x * s + d.y * c};
}
}  // namespace

void CityAutopilot::Start() {
    started_ = true;
    if (VehicleController* c = car.get()) {
        last_ = c->transform().position();
        s_ = route.Project(last_, 0, 30);
    }
}

float CityAutopilot::TrafficAhead(float front, bool predict) const {
    // The nearest route distance, ahead of the front bumper, that a traffic car stands on or
    // is about to cross within the next few seconds.
    float nearest = 1e9f;
    for (TrafficCar* t : FindObjectsOfType<TrafficCar>()) {
        const Vec3 p = t->transform().position();
        if (glm::distance(Flat(p), Flat(route.PointAt(front))) > 70) continue;
        const Vec3 v = t->transform().forward() * t->speed;
        for (float dt = 0; dt <= (predict ? 3.0f : 0.0f); dt += 0.25f) {
            const Vec3 at = p + v * dt;
            float s = route.Project(at, front - 3, 45);
            float lateral = glm::distance(Flat(at), Flat(route.PointAt(s)));
            // Its own half length and ours, sideways a lane's half width and our half width.
            if (lateral > 2.3f || s < front - 3) continue;
            float rear = s - (dt == 0 ? t->length * 0.5f : 2.5f);
            nearest = std::min(nearest, rear);
            break;
        }
    }
    return nearest;
}

float CityAutopilot::CrossWidth(const RouteJunction& j) const {
    CityMapInfo* m = map.get();
    if (!m) return 12.0f;
    return j.alongAvenue ? m->plan.streets[static_cast<std::size_t>(j.street)].width
                         : m->plan.avenues[static_cast<std::size_t>(j.avenue)].width;
}

bool CityAutopilot::JunctionBusy(const RouteJunction& j) const {
    // A car still in the junction, or one on the crossing road coming at speed: with no all-red
    // phase, a car that went on at the end of yellow is still crossing when this way turns green.
    CityMapInfo* m = map.get();
    if (!m) return false;
    const Vec3 node = m->plan.Node(j.avenue, j.street);
    const float hx = m->plan.avenues[static_cast<std::size_t>(j.avenue)].width * 0.5f + 3.0f;
    const float hz = m->plan.streets[static_cast<std::size_t>(j.street)].width * 0.5f + 3.0f;
    for (TrafficCar* t : FindObjectsOfType<TrafficCar>()) {
        const Vec3 p = t->transform().position() - node;
        if (std::fabs(p.x) < hx && std::fabs(p.z) < hz) return true;
        const Vec3 f = t->transform().forward();
        const bool crossing = j.alongAvenue ? std::fabs(f.x) > 0.7f : std::fabs(f.z) > 0.7f;
        if (!crossing || t->speed < 3.0f) continue;
        const float coming = j.alongAvenue ? -p.x * (f.x > 0 ? 1.0f : -1.0f) : -p.z * (f.z > 0 ? 1.0f : -1.0f);
        const float beside = j.alongAvenue ? std::fabs(p.z) : std::fabs(p.x);
        if (beside < (j.alongAvenue ? hz : hx) && coming > 0 && coming < (j.alongAvenue ? hx : hz) + 16.0f) return true;
    }
    return false;
}

bool CityAutopilot::OncomingTraffic(const RouteJunction& j, float secondsToLine) const {
    // Cars coming the other way on the approach opposite, or already in the junction.
    CityMapInfo* m = map.get();
    if (!m) return false;
    const Vec3 node = m->plan.Node(j.avenue, j.street);
    for (TrafficCar* t : FindObjectsOfType<TrafficCar>()) {
        const Vec3 p = t->transform().position() - node;
        const float along = glm::dot(p, j.incoming);  // metres on the far side, coming at us
        const float side = glm::dot(p, RightOf(j.incoming));
        const bool comingAtUs = glm::dot(t->transform().forward(), j.incoming) < -0.7f;
        // A driver who reacts late decides early, so judges the gap as it will be at the line.
        const float look = kOncomingLook / pace_ + (reaction > 0 ? t->speed * secondsToLine : 0.0f);
        if (comingAtUs && along > -10 && along < look && side < 0 && side > -6 && t->speed > 0.5f) return true;
        if (comingAtUs && along > -10 && along < 24 && side < 0 && side > -6) return true;  // waiting in the way
    }
    return false;
}

void CityAutopilot::Steer(VehicleController& car, float v) {
    Transform& t = car.transform();
    const Vec3 pos = t.position();
    // Steering: pure pursuit of a point ahead on the lane, from the rear axle. A driver who acts
    // a moment late steers for where the car will be by then: the road's bends are there to be
    // seen coming, only what changes on it takes them by surprise.
    Vec2 fwd = glm::normalize(Flat(t.forward()));
    Vec2 ahead(0.0f);
    if (reaction > 0) {
        Rigidbody* body = car.rigidbody();
        const float turn = body ? -body->angularVelocity().y * reaction : 0.0f;
        const Vec2 midway = Rotated(fwd, turn * 0.5f);
        ahead = midway * v * reaction;
        fwd = Rotated(fwd, turn);
    }
    Vec2 right(fwd.y, -fwd.x);
    Vec2 rear = Flat(pos) + ahead + fwd * car.wheelSettings[2].position.z;
    float rearS = route.Project(Vec3(rear.x, 0, rear.y), s_ - 6, 12);
    float lookAhead = std::clamp(3.0f + 0.45f * std::fabs(v), 3.5f, 9.0f);
    Vec2 d = Flat(route.PointAt(rearS + lookAhead)) - rear;
    float lx = glm::dot(d, right), lz = glm::dot(d, fwd);
    float l2 = std::max(lx * lx + lz * lz, 0.25f);
    float wheelbase = std::fabs(car.wheelSettings[0].position.z - car.wheelSettings[2].position.z);
    float angle = std::atan(wheelbase * 2.0f * lx / l2) * kRadToDeg;
    float limit = std::max(car.steerLimitNow(), 1.0f);
    steer::wheelAngle = -500.0f * std::clamp(angle / limit, -1.0f, 1.0f);
}

void CityAutopilot::Pedals(float target, float v, float left) {
    // A driver whose foot follows a moment late lifts off the pedal by the speed the car will
    // have by then, or each press runs on past its mark and the speed swings. (The change over
    // the last reaction time, not the last frame: the wheels' speed flickers.)
    speeds_.push_back(v);
    while (speeds_.size() > 1 && static_cast<float>(speeds_.size() - 1) * kStep > reaction + 1e-4f) speeds_.pop_front();
    const float judged = 2 * v - speeds_.front();
    // A little too fast it stays off the pedals; the brake is for more than that: pressed for
    // whole moments it would stop the car dead in a turn. Creeping onto the spot it brakes at once.
    if (target < 0.05f) {
        VehicleInputBridge::brake = 1;
    } else if (judged < target - 0.3f) {
        VehicleInputBridge::gaz = 1;
    } else if (v > target + (byHand && left > kCreepOntoSpot ? kLiftOffBand : 0.4f)) {
        VehicleInputBridge::brake = 1;
    }
}

void CityAutopilot::Think() {
    VehicleController* c = car.get();
    VehicleInputBridge::gaz = VehicleInputBridge::fren = VehicleInputBridge::elFreni = 0;
    VehicleInputBridge::brake = 0;
    if (!c || !started_) {
        VehicleInputBridge::brake = 1;
        button_ic::frenDurumu = true;
        return;
    }
    const Vec3 pos = c->transform().position();
    driven_ += glm::distance(Flat(pos), Flat(last_));
    last_ = pos;
    s_ = route.Project(pos, s_ - 2, 30);
    const float v = c->speed();
    const float front = s_ + kHalfLength;

    Steer(*c, v);

    // Speed: the least of every limit ahead, each a stop or a slow point at some distance.
    waiting_.clear();
    float target = cruiseSpeed;
    auto limitTo = [&](float speedThere, float metres, const char* why) {
        metres -= std::fabs(v) * reaction;
        // And stops a little short: its pedals, on or off, overshoot what they aim at.
        if (speedThere <= 0) metres -= reaction * kLateStopPerSecond;
        float v2 = speedThere * speedThere + 2 * comfortableBraking * std::max(0.0f, metres);
        float allowed = std::sqrt(v2);
        if (allowed < target) {
            target = allowed;
            if (speedThere <= 0 && metres < 15) waiting_ = why;
        }
    };
    {
        const float left = route.length() - s_;
        // The last metres at a crawl, so the car stops on its spot.
        float crawl = left < 0.25f ? 0.0f : std::min(1.0f, 0.2f + left);
        limitTo(crawl, left - 1.0f, "the finish");
        if (left < 0.25f) target = 0;
    }
    CityMapInfo* m = map.get();
    // Inside a junction it has entered with the way clear, only what stands in its path counts:
    // braking there for a car that might cross would leave it standing in the junction.
    bool inJunction = false;
    if (committed_ >= 0) {
        const RouteJunction& j = route.junctions[static_cast<std::size_t>(committed_)];
        inJunction = s_ < j.s + CrossWidth(j) + 2 * kStopLineBack + 4.0f;
    }
    const float traffic = TrafficAhead(front, !inJunction);
    for (const RouteJunction& j : route.junctions) {
        float toLine = j.s - front - 0.6f;
        // Into a turn slowly and round it at that speed; the arc begins a few metres past the
        // stop line and is over some twenty metres on.
        if (j.turn != Turn::Straight && toLine > -22.0f && toLine < 80) {
            limitTo(j.turn == Turn::Right ? rightTurnSpeed : leftTurnSpeed, toLine + 2.0f, "");
        }
    }
    for (std::size_t k = static_cast<std::size_t>(committed_ + 1); k < route.junctions.size(); ++k) {
        const RouteJunction& j = route.junctions[k];
        float toLine = j.s - front - 0.6f;
        if (toLine < -0.5f) {
            committed_ = static_cast<int>(k);  // already over the line
            continue;
        }
        if (toLine > 80) break;
        TrafficLightGroup* light = m && obeysLights ? m->Light(j.avenue, j.street, j.alongAvenue) : nullptr;
        bool stop = false;
        const char* why = "a red light";
        if (light && light->phase() == LightPhase::Red) stop = true;
        // At yellow it stops when it can do so comfortably, else goes on before the red.
        // Once it has begun to stop for a yellow it sees the stop through: a car slowing for the
        // line soon looks too close to stop, and going on from there meets the red in the junction.
        if (light && light->phase() == LightPhase::Yellow) {
            stop = yellowStop_ == static_cast<int>(k) || v * v / (2 * 3.0f) + v * reaction < toLine + 0.5f;
            if (stop) yellowStop_ = static_cast<int>(k);
        }
        // Never into the junction without room for the whole car beyond it: stuck in its mouth
        // the car would be standing in the red-light zone when the light changes.
        // A driver who reacts late wants a few metres more: the queue may stop again meanwhile.
        const float lateRoom = reaction * kLateRoomPerSecond;
        if (!stop && traffic < j.s + CrossWidth(j) + 2 * kStopLineBack + 2 * kHalfLength + kFollowGap + 2.0f + lateRoom) {
            stop = true;
            why = "room past the junction";
        }
        if (!stop && JunctionBusy(j)) {
            stop = true;
            why = "traffic in the junction";
        }
        if (!stop && j.turn == Turn::Left && OncomingTraffic(j, toLine / std::max(v, 1.0f))) {
            stop = true;
            why = "oncoming traffic";
        }
        if (stop) limitTo(0, toLine, why);
        else if (toLine < 1.0f) committed_ = static_cast<int>(k);
        break;  // only the next junction matters
    }
    // While the wheel is turned hard, slower still.
    target = std::min(target, std::max(3.5f, cruiseSpeed - std::fabs(steer::wheelAngle) / 40.0f));
    if (traffic < 1e8f) limitTo(0, traffic - front - kFollowGap, "traffic");

    Pedals(target, v, route.length() - s_);
    // The brake pedal's shared flag, which the in-car buttons copy into the bridge every frame.
    button_ic::frenDurumu = VehicleInputBridge::brake != 0;
}

}  // namespace vd
