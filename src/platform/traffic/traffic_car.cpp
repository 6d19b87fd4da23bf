#include "platform/traffic/traffic_car.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/traffic/traffic_lane.h"
#include "platform/traffic/traffic_light.h"

namespace vd {
namespace {
// The probe ahead: a sphere at roof-less bonnet height, wide enough to see a car half in the lane.
constexpr float kProbeHeight = 1.0f;
constexpr float kProbeRadius = 0.8f;
}  // namespace

void TrafficCar::Awake() {
    gameObject().SetTag("TrafficCar");
    body_ = GetComponent<Rigidbody>();
    if (!body_) body_ = gameObject().AddComponent<Rigidbody>();
    body_->SetKinematic(true);
}

TrafficLane* TrafficCar::NextLane(const TrafficLane& l) const {
    if (l.closed() || l.next.empty()) return nullptr;
    return l.next[static_cast<std::size_t>(turns_) % l.next.size()].get();
}

Vec3 TrafficCar::PointAhead(const TrafficLane& l, float at) const {
    // Past the end of an open lane the road goes on in the lane this car will take.
    if (TrafficLane* n = NextLane(l); n && at > l.length()) return n->PointAt(at - l.length());
    return l.PointAt(at);
}

float TrafficCar::StopLineAhead(const TrafficLane& l, float front) const {
    float nearest = lookAhead;
    // aheadOf gives a line's distance from the front bumper.
    auto consider = [&](const TrafficLane& lane, auto aheadOf) {
        for (const StopLine& line : lane.stopLines) {
            TrafficLightGroup* light = line.light.get();
            if (!light || !light->stopsTraffic()) continue;
            float ahead = aheadOf(line.distance);
            if (ahead < -0.5f || ahead > lookAhead) continue;
            // At yellow it goes on if it could not stop comfortably any more.
            if (light->phase() == LightPhase::Yellow && ahead - gap < speed * speed / (2 * braking)) continue;
            nearest = std::min(nearest, std::max(ahead, 0.0f));
        }
    };
    consider(l, [&](float d) { return l.Ahead(front, d); });
    if (TrafficLane* n = NextLane(l)) consider(*n, [&](float d) { return l.length() - front + d; });
    return nearest;
}

float TrafficCar::BodyAhead(const TrafficLane& l, float front) const {
    PhysicsWorld* physics = PhysicsWorld::Current();
    if (!physics) return lookAhead;
    // Follow the lane in short chords, so a car just round a bend is seen; only as far as this
    // car needs to stop from its speed, with its gap and a margin.
    constexpr float kChord = 10.0f;
    float reach = std::min(lookAhead, speed * speed / (2 * braking) + gap + 8.0f);
    const Vec3 lift(0, kProbeHeight, 0);
    for (float start = 0; start < reach; start += kChord) {
        float end = std::min(reach, start + kChord);
        Vec3 from = PointAhead(l, front + start) + lift;
        Vec3 dir = PointAhead(l, front + end) + lift - from;
        float len = glm::length(dir);
        if (len < 1e-3f) break;
        dir /= len;
        // Each chord starts a radius back, so a body touching its start is still seen.
        RaycastHit hit;
        // Only bodies count (cars, the player); the road, kerbs and walls are the lane's business.
        if (physics->SphereCastBodies(from - dir * kProbeRadius, kProbeRadius, dir, len + kProbeRadius, hit,
                                      layers::kDefaultRaycastLayers, body_) &&
            hit.rigidbody) {
            return start + std::max(0.0f, hit.distance);
        }
    }
    return lookAhead;
}

void TrafficCar::Advance(float metres) {
    distance += metres;
    for (int guard = 0; guard < 8; ++guard) {
        TrafficLane* l = lane.get();
        if (!l || l->closed()) return;
        float len = l->length();
        if (distance <= len) return;
        if (l->next.empty()) {
            distance = len;
            speed = 0;
            return;
        }
        TrafficLane* nextLane = l->next[static_cast<std::size_t>(turns_++) % l->next.size()].get();
        if (!nextLane) {
            distance = len;
            speed = 0;
            return;
        }
        distance -= len;
        lane = nextLane->HandleAs<TrafficLane>();
    }
}

void TrafficCar::FixedUpdate() {
    TrafficLane* l = lane.get();
    if (!l || !body_) return;
    const float dt = Time::fixedDeltaTime();
    float front = distance + 0.5f * length;
    freeRoad_ = std::min(StopLineAhead(*l, front), BodyAhead(*l, front));
    float room = freeRoad_ - gap;
    float target = std::min({maxSpeed, l->speedLimit, room > 0 ? std::sqrt(2 * braking * room) : 0.0f});
    speed = target > speed ? std::min(target, speed + acceleration * dt) : std::max(target, speed - 2 * braking * dt);
    if (room <= 0) speed = 0;
    Advance(speed * dt);
    l = lane.get();
    if (!l) return;
    Vec3 p = l->PointAt(distance) + Vec3(0, rideHeight, 0);
    Vec3 dir = l->DirectionAt(distance);
    dir.y = 0;
    body_->MovePosition(p);
    if (glm::length(dir) > 1e-4f) body_->MoveRotation(LookRotation(glm::normalize(dir)));
}

GameObject* MakeTrafficCar(World& world, std::string name, TrafficLane* lane, float distance) {
    GameObject* o = world.CreateObject(std::move(name));
    o->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* box = o->AddComponent<BoxCollider>();
    auto* car = o->AddComponent<TrafficCar>();
    box->size = Vec3(1.8f, 1.4f, car->length);
    box->center = Vec3(0, 0.75f, 0);
    car->lane = lane ? lane->HandleAs<TrafficLane>() : Handle<TrafficLane>();
    car->distance = distance;
    if (lane) o->transform().SetPose(lane->PointAt(distance), LookRotation(lane->DirectionAt(distance)));
    return o;
}

}  // namespace vd
