#include "course_autopilot.h"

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

void CourseAutopilot::Start() {
    along_.clear();
    float s = 0;
    for (std::size_t i = 0; i < route.size(); ++i) {
        if (i) s += glm::distance(Vec2(route[i - 1].x, route[i - 1].z), Vec2(route[i].x, route[i].z));
        along_.push_back(s);
    }
    if (VehicleController* c = car.get()) progress_ = Project(Flat(c->transform().position()));
}

float CourseAutopilot::Length() const {
    if (route.empty()) return 0;
    float l = along_.back();
    if (closed) l += glm::distance(Vec2(route.back().x, route.back().z), Vec2(route.front().x, route.front().z));
    return l;
}

// Index of the route point at or before s, and the share of the way to the next one.
static std::pair<std::size_t, float> Locate(const std::vector<float>& along, float s, float length, bool closed) {
    std::size_t n = along.size();
    if (closed) {
        s = std::fmod(s, length);
        if (s < 0) s += length;
    } else {
        s = std::clamp(s, 0.0f, along.back());
    }
    std::size_t i = static_cast<std::size_t>(std::upper_bound(along.begin(), along.end(), s) - along.begin());
    i = i ? i - 1 : 0;
    float next = i + 1 < n ? along[i + 1] : length;
    float seg = next - along[i];
    return {i, seg > 1e-4f ? (s - along[i]) / seg : 0.0f};
}

Vec2 CourseAutopilot::PointAt(float s) const {
    if (!closed && s > along_.back()) {
        // Past the end the last leg goes on, so the car keeps its line through the finish.
        Vec2 a(route[route.size() - 2].x, route[route.size() - 2].z), b(route.back().x, route.back().z);
        return b + glm::normalize(b - a) * (s - along_.back());
    }
    auto [i, t] = Locate(along_, s, Length(), closed);
    const CoursePoint& a = route[i];
    const CoursePoint& b = route[(i + 1) % route.size()];
    if (!closed && i + 1 >= route.size()) return {a.x, a.z};
    return glm::mix(Vec2(a.x, a.z), Vec2(b.x, b.z), t);
}

float CourseAutopilot::SpeedAt(float s) const {
    auto [i, t] = Locate(along_, s, Length(), closed);
    const CoursePoint& p = !closed && i + 1 >= route.size() ? route.back() : route[i];
    // A take-off's run-up is driven at the speed its sign asks, whatever the driver's pace.
    return p.hold || TakeOffNear(s) ? p.speed : p.speed * pace;
}

bool CourseAutopilot::TakeOffNear(float s) const {
    for (float ahead = 0; ahead < kSignAhead; ahead += 2) {
        if (HoldAt(s + ahead)) return true;
    }
    return false;
}

bool CourseAutopilot::HoldAt(float s) const {
    auto [i, t] = Locate(along_, s, Length(), closed);
    return route[i].hold;
}

float CourseAutopilot::Project(Vec2 p) const {
    // Search a window round the last progress, so a circuit that passes near itself is not
    // mistaken for its other part.
    float best = progress_, bestD = 1e9f;
    float from = progress_ - 5, to = progress_ + 40;
    if (along_.size() < 2) return progress_;
    for (float s = from; s <= to; s += 0.5f) {
        if (!closed && (s < 0 || s > along_.back())) continue;
        float d = glm::distance(PointAt(s), p);
        if (d < bestD) {
            bestD = d;
            best = s;
        }
    }
    return best;
}

void CourseAutopilot::Think() {
    VehicleController* c = car.get();
    VehicleInputBridge::gaz = VehicleInputBridge::fren = VehicleInputBridge::elFreni = 0;
    VehicleInputBridge::brake = 0;
    if (!c || route.size() < 2 || along_.size() != route.size()) return;  // not started yet
    Transform& t = c->transform();
    Vec2 fwd = glm::normalize(Flat(t.forward()));
    Vec2 right(fwd.y, -fwd.x);
    float v = c->speed();

    Vec2 rear = Flat(t.position()) + fwd * c->wheelSettings[2].position.z;
    // A driver who acts a moment late steers for where the car will be by then: on along its
    // heading, turned as far as it is turning now.
    const float heading = std::atan2(fwd.x, fwd.y);
    const double now = Time::time();
    if (reaction > 0 && now > lastThought_) {
        float yawRate = std::remainder(heading - lastHeading_, 6.2831853f) / static_cast<float>(now - lastThought_);
        Vec2 ahead = fwd * v * reaction;
        float turned = yawRate * reaction;
        fwd = Vec2(fwd.x * std::cos(turned) + fwd.y * std::sin(turned), -fwd.x * std::sin(turned) + fwd.y * std::cos(turned));
        right = Vec2(fwd.y, -fwd.x);
        rear += ahead;
    }
    lastHeading_ = heading;
    lastThought_ = now;
    float before = progress_;
    progress_ = Project(Flat(t.position()));
    // Passing a take-off: note the speed the car flies at, for the report.
    for (std::size_t i = 0; i < route.size(); ++i) {
        bool foot = route[i].hold && (i == 0 || !route[i - 1].hold);
        bool lip = route[i].hold && (i + 1 == route.size() || !route[i + 1].hold);
        if (!(before < along_[i] && progress_ >= along_[i])) continue;
        if (foot) footSpeed_ = v;
        if (lip) takeOffs_.push_back({footSpeed_, v, route[i].speed, along_[i]});
    }

    // Steering: pure pursuit from the rear axle.
    float lookAhead = std::clamp(3.5f + 0.45f * std::max(v, 0.0f), 4.0f, 18.0f);
    Vec2 target = PointAt(progress_ + lookAhead + v * reaction);
    Vec2 d = target - rear;
    float lx = glm::dot(d, right), lz = glm::dot(d, fwd);
    float l2 = std::max(lx * lx + lz * lz, 1.0f);
    float wheelbase = std::fabs(c->wheelSettings[0].position.z - c->wheelSettings[2].position.z);
    // No sharper than the tyres can hold at this speed: past that the car slides, and a
    // sliding car on raycast wheels tips over.
    float maxCurvature = lateralGrip / std::max(v * v, 1.0f);
    float curvature = std::clamp(2.0f * lx / l2, -maxCurvature, maxCurvature);
    float angle = std::atan(wheelbase * curvature) * kRadToDeg;
    float limit = std::max(c->steerLimitNow(), 1.0f);
    steer::wheelAngle = -500.0f * std::clamp(angle / limit, -1.0f, 1.0f);

    // Speed: the slowest of what is planned here and what braking allows for what comes.
    float want = SpeedAt(progress_);
    for (float ahead = 2; ahead < 120; ahead += 2) {
        float vNext = SpeedAt(progress_ + ahead);
        want = std::min(want, std::sqrt(vNext * vNext + 2 * plannedBraking * ahead));
        if (HoldAt(progress_ + ahead)) break;  // what lies past a take-off is braked for after landing
    }
    const bool coast = HoldAt(progress_);  // a take-off run: the car flies on the speed it brought
    if (!coast && v < want - speedBand) VehicleInputBridge::gaz = 1;
    else if (!coast && v > want + 3 * speedBand) VehicleInputBridge::brake = 1;
    // The brake pedal's shared flag, which the in-car buttons copy into the bridge every frame.
    button_ic::frenDurumu = VehicleInputBridge::brake != 0;
}

}  // namespace vd
