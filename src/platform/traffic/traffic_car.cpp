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
// Slower than this a car counts as standing.
constexpr float kStanding = 2.0f;
// The steepest it moves across: metres across per metre along, when slow.
constexpr float kMostSlope = 0.8f;
// This close, the car is in contact with what is ahead.
constexpr float kTouching = 0.15f;
// From a car's rear to a stop line it stands at: a car's length and the little room it leaves.
constexpr float kQueuedAtLine = 9.0f;

Vec3 LeftOf(const Vec3& forward) { return {-forward.z, 0, forward.x}; }

float BodySpeed(Rigidbody* body) {
    if (!body) return 0;
    if (auto* car = body->GetComponent<TrafficCar>()) return car->speed;
    return glm::length(body->velocity());
}

bool WaitsForLight(Rigidbody* body) {
    auto* car = body ? body->GetComponent<TrafficCar>() : nullptr;
    return car && car->waitsForLight();
}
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

Vec3 TrafficCar::PointAhead(const TrafficLane& l, float at, float offset) const {
    // Past the end of an open lane the road goes on in the lane this car will take.
    const TrafficLane* on = &l;
    if (TrafficLane* n = NextLane(l); n && at > l.length()) {
        on = n;
        at -= l.length();
    }
    return on->PointAt(at) + LeftOf(on->DirectionAt(at)) * offset;
}

bool TrafficCar::CastAlong(const TrafficLane& l, float from, float to, Across across, bool bodiesOnly, float& at) const {
    PhysicsWorld* physics = PhysicsWorld::Current();
    if (!physics) return false;
    // Follow the lane in short chords, so a car just round a bend is seen; shorter ones while the
    // line swings across.
    const float chord = across.slope > 0 && across.from != across.to ? 2.5f : 10.0f;
    const Vec3 lift(0, kProbeHeight, 0);
    for (float start = from; start < to; start += chord) {
        float end = std::min(to, start + chord);
        Vec3 a = PointAhead(l, start, across.At(start - from)) + lift;
        Vec3 dir = PointAhead(l, end, across.At(end - from)) + lift - a;
        float len = glm::length(dir);
        if (len < 1e-3f) break;
        dir /= len;
        // Each chord starts a radius back, so a body touching its start is still seen.
        RaycastHit hit;
        bool found = bodiesOnly ? physics->SphereCastBodies(a - dir * kProbeRadius, kProbeRadius, dir, len + kProbeRadius, hit,
                                                            layers::kDefaultRaycastLayers, body_) &&
                                      hit.rigidbody
                                : physics->SphereCast(a - dir * kProbeRadius, kProbeRadius, dir, len + kProbeRadius, hit,
                                                      layers::kDefaultRaycastLayers, true, body_);
        if (found) {
            at = start - from + std::max(0.0f, hit.distance);
            lastHit_ = hit.rigidbody;
            return true;
        }
    }
    return false;
}

bool TrafficCar::Occupied(const TrafficLane& l, float from, float to, float offset, bool bodiesOnly) const {
    PhysicsWorld* physics = PhysicsWorld::Current();
    if (!physics) return false;
    // Spheres a little closer than their width: what stands beside the car, which a sweep
    // starting inside it would not see.
    for (float s = from; s <= to + 0.01f; s += 1.5f * kProbeRadius) {
        for (Collider* c : physics->OverlapSphere(PointAhead(l, s, offset) + Vec3(0, kProbeHeight, 0), kProbeRadius,
                                                  layers::kDefaultRaycastLayers, true, body_)) {
            if (!bodiesOnly || c->attachedRigidbody()) return true;
        }
    }
    return false;
}

TrafficCar::Limit TrafficCar::StopLineAhead(const TrafficLane& l, float front) const {
    Limit nearest{lookAhead};
    const float stopping = speed * speed / (2 * braking);
    // aheadOf gives a line's distance from the front bumper.
    auto consider = [&](const TrafficLane& lane, auto aheadOf) {
        for (const StopLine& line : lane.stopLines) {
            float ahead = aheadOf(line.distance);
            if (ahead < -0.5f || ahead > lookAhead || ahead >= nearest.at) continue;
            // Its way out of the junction taken by something standing there; looked at once
            // the line is near enough to matter.
            float exitAt = 0;
            const bool exitBlocked = line.exitRoom > 0 && ahead >= 0 && ahead - gap <= stopping + 5.0f &&
                                     CastAlong(l, front + ahead, front + ahead + line.exitRoom, {}, true, exitAt) &&
                                     BodySpeed(lastHit_) < kStanding;
            Rigidbody* exitBody = exitBlocked ? lastHit_ : nullptr;
            TrafficLightGroup* light = line.light.get();
            if (light && light->stopsTraffic()) {
                // At yellow it goes on if it could not stop comfortably any more.
                if (light->phase() == LightPhase::Yellow && ahead - gap < stopping) continue;
                nearest = {std::max(ahead, 0.0f), true, exitBody, ahead + exitAt, exitBody != nullptr};
            } else if (exitBody) {
                // At green it still waits at the line.
                nearest = {std::max(ahead, 0.0f), WaitsForLight(exitBody), exitBody, ahead + exitAt, true};
            }
        }
    };
    consider(l, [&](float d) { return l.Ahead(front, d); });
    if (TrafficLane* n = NextLane(l)) consider(*n, [&](float d) { return l.length() - front + d; });
    return nearest;
}

TrafficCar::Limit TrafficCar::BodyAhead(const TrafficLane& l, float front) const {
    // Only as far as this car needs to stop from its speed, with its gap and a margin, and along
    // the line it is heading for: out in the passing lane while it passes.
    float reach = std::min(lookAhead, speed * speed / (2 * braking) + gap + 8.0f);
    float at = 0;
    // Pulling out or in, the line swings across as fast as the car can at its speed.
    const Across across{offset_, passing_ ? passOffset_ : 0.0f, std::min(kMostSlope, sideSpeed / std::max(speed, 0.5f))};
    // Only bodies count (cars, the player); the road, kerbs and walls are the lane's business.
    if (!CastAlong(l, front, front + reach, across, true, at)) return {lookAhead};
    return {at, WaitsForLight(lastHit_), lastHit_, at};
}

bool TrafficCar::StraightAhead(const TrafficLane& l, float from, float to) const {
    // A pass needs a straight or a gentle bend: the lane beside a hairpin is no lane at all.
    constexpr float kStep = 5.0f, kMostTurn = 0.866f;  // 30 degrees a step
    Vec3 last = PointAhead(l, from + kStep, 0) - PointAhead(l, from, 0);
    for (float s = from + kStep; s < to; s += kStep) {
        Vec3 d = PointAhead(l, s + kStep, 0) - PointAhead(l, s, 0);
        if (glm::dot(glm::normalize(d), glm::normalize(last)) < kMostTurn) return false;
        last = d;
    }
    return true;
}

bool TrafficCar::LightStopsWithin(const TrafficLane& l, float front, float reach) const {
    auto stops = [&](const TrafficLane& lane, auto aheadOf) {
        for (const StopLine& line : lane.stopLines) {
            float ahead = aheadOf(line.distance);
            TrafficLightGroup* light = line.light.get();
            if (ahead >= -0.5f && ahead <= reach && light && light->stopsTraffic()) return true;
        }
        return false;
    };
    if (stops(l, [&](float d) { return l.Ahead(front, d); })) return true;
    TrafficLane* n = NextLane(l);
    return n && stops(*n, [&](float d) { return l.length() - front + d; });
}

float TrafficCar::StandingStretchEnd(const TrafficLane& l, float front, float from) const {
    // Hop from car to car down the lane while the next one stands within a car's room of the last.
    constexpr float kCarSpan = 5.5f;
    float end = from;
    for (int guard = 0; guard < 8; ++guard) {
        float at = 0;
        float start = end + kCarSpan;
        if (!CastAlong(l, front + start, front + start + length + gap, {}, true, at)) break;
        end = start + at;
    }
    return end + kCarSpan;
}

bool TrafficCar::TryPass(const TrafficLane& l, float front, float blockerAt) {
    const float pace = std::min(maxSpeed, l.speedLimit);
    const float stretchEnd = StandingStretchEnd(l, front, blockerAt);
    for (float offset : l.passOffsets) {
        const float pullIn = std::fabs(offset) / sideSpeed * std::max(pace, 4.0f);
        const float passEnd = stretchEnd + length + pullIn;
        const float clearTo = passEnd + (offset > 0 ? oncomingClear : 0.0f);
        if (!StraightAhead(l, front - length, front + clearTo) || LightStopsWithin(l, front, passEnd)) continue;
        // Everything counts here, parked cars and trees along the kerb as much as traffic.
        float at = 0;
        if (Occupied(l, front - length, front, offset, false) || CastAlong(l, front, front + clearTo, {offset, offset}, false, at)) continue;
        passing_ = true;
        passOffset_ = offset;
        passLeft_ = stretchEnd + length + 1.0f;
        stalled_ = 0;
        return true;
    }
    return false;
}

void TrafficCar::FollowPass(const TrafficLane& l, float front, float moved, float dt) {
    if (passing_) {
        passLeft_ -= moved;
        stalled_ = speed < kStanding ? stalled_ + dt : 0.0f;
        // It pulls back in once past, or gives up when something stands in the passing lane
        // too; either way only where its own lane beside and just ahead is free.
        // Ahead, its own lane must be free for as far as it needs to stop.
        float at = 0;
        const float clear = speed * speed / (2 * braking) + gap + 1.0f;
        if ((passLeft_ <= 0 || stalled_ > patience) && !Occupied(l, front - length - 1.0f, front, 0, true) &&
            !CastAlong(l, front, front + clear, {}, true, at)) {
            passing_ = false;
            heldUp_ = 0;
        }
    }
    // Across only while rolling: a car does not slide sideways on the spot.
    const float target = passing_ ? passOffset_ : 0.0f;
    const float step = std::min(sideSpeed, kMostSlope * speed) * dt;
    const float before = offset_;
    offset_ = target > offset_ ? std::min(target, offset_ + step) : std::max(target, offset_ - step);
    sideRate_ = dt > 0 ? (offset_ - before) / dt : 0.0f;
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
    const float front = distance + 0.5f * length;
    const float pace = std::min(maxSpeed, l->speedLimit);
    // Passing, it has looked at the lights on its way already and keeps going.
    Limit line = passing_ ? Limit{lookAhead} : StopLineAhead(*l, front);
    Limit body = BodyAhead(*l, front);
    Limit limit = line.at <= body.at ? line : body;
    waitsForLight_ = limit.forLight;

    // Held up: slow behind something slow that waits for no light.
    const float slow = passWhenBelow * pace + 0.05f;
    // At the head of a queue held by a red light, it counts the wait if its way out of the
    // junction stands blocked too, so it pulls out on the green rather than a while after.
    // A car standing just short of a red line waits for it too, whoever drives it: the player's
    // car there is no reason to pull out, least of all the moment the light turns green.
    const bool bodyAtRed = !limit.forLight && line.forLight && !line.exitHeld && line.at - limit.at < kQueuedAtLine;
    const bool forNoLight = (!limit.forLight && !bodyAtRed) || (limit.exitHeld && !WaitsForLight(limit.body));
    const bool held = !passing_ && forNoLight && limit.body && speed < slow && BodySpeed(limit.body) < slow;
    heldUp_ = held ? heldUp_ + dt : 0.0f;
    if (heldUp_ >= patience) {
        if (TryPass(*l, front, limit.bodyAt)) {
            limit = BodyAhead(*l, front);
        } else {
            heldUp_ = patience - 0.5f;  // look again in half a second
        }
    }
    freeRoad_ = limit.at;

    float room = freeRoad_ - gap;
    float target = std::min({maxSpeed, l->speedLimit, room > 0 ? std::sqrt(2 * braking * room) : 0.0f});
    // Cut off, it brakes as hard as it can, not harder; only touching what is ahead stops it dead.
    speed = target > speed ? std::min(target, speed + acceleration * dt) : std::max(target, speed - 2 * braking * dt);
    if (limit.body && freeRoad_ <= kTouching) speed = 0;
    Advance(speed * dt);
    l = lane.get();
    if (!l) return;
    FollowPass(*l, distance + 0.5f * length, speed * dt, dt);
    Vec3 dir = l->DirectionAt(distance);
    dir.y = 0;
    Vec3 p = l->PointAt(distance) + LeftOf(dir) * offset_ + Vec3(0, rideHeight, 0);
    body_->MovePosition(p);
    // Pulling out or in, it faces where it goes.
    Vec3 heading = dir * std::max(speed, 0.5f) + LeftOf(dir) * sideRate_;
    if (glm::length(heading) > 1e-4f) body_->MoveRotation(LookRotation(glm::normalize(heading)));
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
