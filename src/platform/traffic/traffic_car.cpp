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
// How fast its slant across the road may change: per metre along when slow, per second when
// faster (a fiftieth of that a step, about two degrees).
constexpr float kMostBend = 1.0f;
constexpr float kMostSwing = 2.0f;
// Metres either side of the car over which it takes the way it faces.
constexpr float kFacingSpan = 2.0f;
// Metres more than its gap it stops short of what stands in its way for no light.
constexpr float kPullOutRoom = 1.2f;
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
    horizon_ = distance;
    BuildLegs();
}

float TrafficCar::Draw() {
    seed = seed * 1664525u + 1013904223u;
    // Mixed, so neighbouring seeds draw unlike turns.
    unsigned x = seed;
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

void TrafficCar::Plan() {
    // Far enough ahead that everything the car looks at lies on the road it will really take.
    const float need = lookAhead + 30.0f;
    // Put on its lane from outside, it has decided nothing yet from where it stands.
    if (plan_.empty() && horizon_ < distance) horizon_ = distance;
    BuildLegs();
    for (int guard = 0; guard < 8; ++guard) {
        const TrafficLane* last = plan_.empty() ? lane.get() : plan_.back().to;
        if (!last) return;
        const float lastStart = plan_.empty() ? distance : plan_.back().toAt;
        const float lastFrom = legs_.empty() ? 0.0f : legs_.back().from;
        if (lastFrom + horizon_ - lastStart >= need) return;
        // The next way off past the horizon, and the others that leave from the same place.
        const float len = last->length();
        const LaneExit* next = nullptr;
        float nextAhead = 1e30f;
        for (const LaneExit& e : last->exits) {
            if (!e.to.get()) continue;
            const float ahead = last->closed() ? Repeat(e.at - horizon_, len) : e.at - horizon_;
            if (ahead > 1e-3f && ahead < nextAhead) {
                next = &e;
                nextAhead = ahead;
            }
        }
        if (!next) {
            if (!last->closed()) horizon_ = std::max(horizon_, len);
            return;
        }
        const float at = horizon_ + nextAhead;
        const bool mustTake = !last->closed() && next->at >= len - 1e-3f;
        if (mustTake) {
            std::vector<const LaneExit*> ends;
            for (const LaneExit& e : last->exits) {
                if (e.to.get() && e.at >= len - 1e-3f) ends.push_back(&e);
            }
            next = ends[std::min(ends.size() - 1, static_cast<std::size_t>(Draw() * static_cast<float>(ends.size())))];
        }
        if (mustTake || (turnChance > 0 && Draw() < turnChance)) {
            plan_.push_back({at, next->to.get(), next->toAt, next});
            horizon_ = next->toAt;
        } else {
            horizon_ = at;
        }
        BuildLegs();
    }
}

void TrafficCar::BuildLegs() {
    legs_.clear();
    const TrafficLane* on = lane.get();
    float start = distance, from = 0;
    for (const Hop& h : plan_) {
        const float length = std::max(0.0f, h.at - start);
        legs_.push_back({on, start, from, length, h.exit});
        from += length;
        on = h.to;
        start = h.toAt;
    }
    legs_.push_back({on, start, from, 1e30f, nullptr});
}

Vec3 TrafficCar::PointAhead(float at, float offset) const {
    // `at` is along the lane the car is on; past a way off it takes, the road goes on in the
    // lane that way leads to.
    const float rel = at - distance;
    const Leg* leg = &legs_.front();
    for (const Leg& l : legs_) {
        leg = &l;
        if (rel < l.from + l.length) break;
    }
    const float along = leg->start + rel - leg->from;
    // Behind where it joined this lane the road is the one it came from.
    if (leg == &legs_.front() && cameFrom_ && along < joinedAt_) {
        const float back = leftAt_ - (joinedAt_ - along);
        return cameFrom_->PointAt(back) + LeftOf(cameFrom_->DirectionAt(back)) * offset;
    }
    return leg->lane->PointAt(along) + LeftOf(leg->lane->DirectionAt(along)) * offset;
}

bool TrafficCar::CastAlong(float from, float to, Across across, bool bodiesOnly, float& at) const {
    PhysicsWorld* physics = PhysicsWorld::Current();
    if (!physics) return false;
    // Follow the lane in short chords, so a car just round a bend is seen; shorter ones while the
    // line swings across.
    const float chord = across.slope > 0 && across.from != across.to ? 2.5f : 10.0f;
    const Vec3 lift(0, kProbeHeight, 0);
    for (float start = from; start < to; start += chord) {
        float end = std::min(to, start + chord);
        Vec3 a = PointAhead(start, across.At(start - from)) + lift;
        Vec3 dir = PointAhead(end, across.At(end - from)) + lift - a;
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

bool TrafficCar::Occupied(float from, float to, float offset, bool bodiesOnly) const {
    PhysicsWorld* physics = PhysicsWorld::Current();
    if (!physics) return false;
    // Spheres a little closer than their width: what stands beside the car, which a sweep
    // starting inside it would not see.
    for (float s = from; s <= to + 0.01f; s += 1.5f * kProbeRadius) {
        for (Collider* c : physics->OverlapSphere(PointAhead(s, offset) + Vec3(0, kProbeHeight, 0), kProbeRadius,
                                                  layers::kDefaultRaycastLayers, true, body_)) {
            if (!bodiesOnly || c->attachedRigidbody()) return true;
        }
    }
    return false;
}

template <class F>
void TrafficCar::ForEachLine(float front, F&& f) const {
    // Each line on the road the car will take, with its distance ahead of the front bumper and
    // what lies between it and the end of its stretch.
    const float half = front - distance;
    for (const Leg& leg : legs_) {
        if (leg.from - half > lookAhead) break;
        const float len = leg.lane->length();
        for (const StopLine& line : leg.lane->stopLines) {
            float along = leg.lane->closed() ? Repeat(line.distance - leg.start, len) : line.distance - leg.start;
            // Just behind the centre on a loop is a whole lap ahead; the bumper may be past it.
            if (leg.lane->closed() && along > len - half - 0.5f) along -= len;
            if (along >= leg.length) continue;
            f(line, leg.from + along - half, leg, leg.length - along);
        }
    }
}

bool TrafficCar::GiveWayBusy(const LaneExit& exit) const {
    PhysicsWorld* physics = PhysicsWorld::Current();
    if (!physics) return false;
    const Vec3 lift(0, kProbeHeight, 0);
    for (const LaneExit::GiveWay& g : exit.giveWay) {
        const TrafficLane* w = g.lane.get();
        if (!w) continue;
        // From where this way crosses it back upstream: the nearest body coming is what counts.
        for (float s = g.to; s > g.from; s -= 10.0f) {
            const Vec3 a = w->PointAt(s) + lift;
            Vec3 dir = w->PointAt(std::max(g.from, s - 10.0f)) + lift - a;
            const float len = glm::length(dir);
            if (len < 1e-3f) break;
            dir /= len;
            RaycastHit hit;
            if (physics->SphereCastBodies(a, kProbeRadius, dir, len, hit, layers::kDefaultRaycastLayers, body_) && hit.rigidbody) {
                if (BodySpeed(hit.rigidbody) >= kStanding) return true;
                break;
            }
        }
    }
    return false;
}

TrafficCar::Limit TrafficCar::StopLineAhead(float front) const {
    Limit nearest{lookAhead};
    const float stopping = speed * speed / (2 * braking);
    ForEachLine(front, [&](const StopLine& line, float ahead, const Leg& leg, float toLegEnd) {
        if (ahead < -0.5f || ahead > lookAhead || ahead >= nearest.at) return;
        // Looked at once the line is near enough to matter.
        const bool near = ahead >= 0 && ahead - gap <= stopping + 5.0f;
        // Its way out of the junction taken by something standing there, seen past whatever
        // drives on ahead of it: a car that turns off leaves what stands beyond in the way.
        float exitAt = 0;
        Rigidbody* exitBody = nullptr;
        for (float from = 0, at = 0; line.exitRoom > 0 && near && from < line.exitRoom;) {
            if (!CastAlong(front + ahead + from, front + ahead + line.exitRoom, {}, true, at)) break;
            if (BodySpeed(lastHit_) < kStanding) {
                exitBody = lastHit_;
                exitAt = from + at;
                break;
            }
            const TrafficCar* mover = lastHit_->GetComponent<TrafficCar>();
            from += at + (mover ? mover->length : 4.5f) + 0.5f;
        }
        // Turning off just past the line across traffic that goes first.
        const LaneExit* turn = leg.exit && toLegEnd < 25.0f ? leg.exit : nullptr;
        const bool yield = turn && !turn->giveWay.empty() && near && GiveWayBusy(*turn);
        TrafficLightGroup* light = line.light.get();
        if (light && light->stopsTraffic()) {
            // At yellow it goes on if it could not stop comfortably any more, unless it could
            // not leave the junction either: then it brakes hard rather than stand in it.
            if (light->phase() == LightPhase::Yellow && ahead - gap < stopping && !exitBody) return;
            nearest = {std::max(ahead, 0.0f), true, exitBody, ahead + exitAt, exitBody != nullptr};
        } else if (exitBody) {
            // At green it still waits at the line.
            nearest = {std::max(ahead, 0.0f), WaitsForLight(exitBody), exitBody, ahead + exitAt, true};
        } else if (yield) {
            // Giving way is a wait at the junction, as for a light: nobody passes it there.
            nearest = {std::max(ahead, 0.0f), true};
        }
    });
    return nearest;
}

TrafficCar::Limit TrafficCar::BodyAhead(float front) const {
    // Only as far as this car needs to stop from its speed, with its gap and a margin, and along
    // the line it is heading for: out in the passing lane while it passes.
    float reach = std::min(lookAhead, speed * speed / (2 * braking) + gap + 8.0f);
    float at = 0;
    // Pulling out or in, the line swings across as fast as the car can at its speed.
    const Across across{offset_, passing_ ? passOffset_ : 0.0f, std::min(kMostSlope, sideSpeed / std::max(speed, 0.5f))};
    // Only bodies count (cars, the player); the road, kerbs and walls are the lane's business.
    if (!CastAlong(front, front + reach, across, true, at)) return {lookAhead};
    return {at, WaitsForLight(lastHit_), lastHit_, at};
}

bool TrafficCar::StraightAhead(float from, float to) const {
    // A pass needs a straight or a gentle bend: the lane beside a hairpin is no lane at all.
    constexpr float kStep = 5.0f, kMostTurn = 0.866f;  // 30 degrees a step
    Vec3 last = PointAhead(from + kStep, 0) - PointAhead(from, 0);
    for (float s = from + kStep; s < to; s += kStep) {
        Vec3 d = PointAhead(s + kStep, 0) - PointAhead(s, 0);
        if (glm::dot(glm::normalize(d), glm::normalize(last)) < kMostTurn) return false;
        last = d;
    }
    return true;
}

bool TrafficCar::JunctionWithin(float front, float reach, bool skipGreen) const {
    bool found = false;
    ForEachLine(front, [&](const StopLine& line, float ahead, const Leg&, float) {
        const TrafficLightGroup* light = line.light.get();
        const bool green = light && light->phase() == LightPhase::Green;
        if (ahead >= -0.5f && ahead <= reach && !(skipGreen && green)) found = true;
    });
    return found;
}

float TrafficCar::StandingStretchEnd(float front, float from) const {
    // Hop from car to car down the lane while the next one stands within a car's room of the last.
    constexpr float kCarSpan = 5.5f;
    float end = from;
    for (int guard = 0; guard < 8; ++guard) {
        float at = 0;
        float start = end + kCarSpan;
        if (!CastAlong(front + start, front + start + length + gap, {}, true, at)) break;
        end = start + at;
    }
    return end + kCarSpan;
}

bool TrafficCar::TryPass(const TrafficLane& l, float front, float blockerAt) {
    const float pace = std::min(maxSpeed, l.speedLimit);
    const float stretchEnd = StandingStretchEnd(front, blockerAt);
    for (float offset : l.passOffsets) {
        const float pullIn = std::fabs(offset) / sideSpeed * std::max(pace, 4.0f);
        const float passEnd = stretchEnd + length + pullIn;
        const float clearTo = passEnd + (offset > 0 ? oncomingClear : 0.0f);
        // Never across a junction (unless it may on a green it sees now): out in the other lane
        // it would be blind to the lights and to what stands beyond; held at one, it turns off instead.
        if (!StraightAhead(front - length, front + clearTo) || JunctionWithin(front, passEnd, passOnGreen)) continue;
        // Everything counts here, parked cars and trees along the kerb as much as traffic.
        float at = 0;
        if (Occupied(front - length, front, offset, false) || CastAlong(front, front + clearTo, {offset, offset}, false, at)) continue;
        // And room to swing out round the corner of what it passes, from where it stands.
        if (CastAlong(front, front + blockerAt + 1.0f, {offset_, offset, kMostSlope}, true, at)) continue;
        // Out in the other lane it keeps straight on past what it passes.
        plan_.clear();
        horizon_ = distance + passEnd + length;
        BuildLegs();
        passing_ = true;
        passOffset_ = offset;
        passLeft_ = stretchEnd + length + 1.0f;
        stalled_ = 0;
        return true;
    }
    return false;
}

void TrafficCar::FollowPass(float front, float moved, float dt) {
    if (passing_) {
        passLeft_ -= moved;
        stalled_ = speed < kStanding ? stalled_ + dt : 0.0f;
        // It pulls back in once past, or gives up when something stands in the passing lane
        // too; either way only where its own lane beside and just ahead is free.
        // Ahead, its own lane must be free for as far as it needs to stop.
        float at = 0;
        const float clear = speed * speed / (2 * braking) + gap + 1.0f;
        if ((passLeft_ <= 0 || stalled_ > patience) && !Occupied(front - length - 1.0f, front, 0, true) &&
            !CastAlong(front, front + clear, {}, true, at)) {
            passing_ = false;
            heldUp_ = 0;
        }
    }
    // Across only while rolling, steered as a driver steers: the way it heads across swings by a
    // little each metre (by less, the faster it goes) and straightens out again before the line
    // it heads for, so it never snaps from slanting to straight. Standing, it keeps its slant.
    const float target = passing_ ? passOffset_ : 0.0f;
    const float most = std::min(kMostSlope, sideSpeed / std::max(speed, 0.5f));
    const float bend = std::min(kMostBend, kMostSwing / std::max(speed, 0.1f));
    const float left = target - offset_;
    const float want = std::copysign(std::min(most, std::sqrt(2 * bend * std::fabs(left))), left);
    slope_ += std::clamp(want - slope_, -bend * moved, bend * moved);
    // Never past the lane or the passing offset, whatever it still slants.
    offset_ = std::clamp(offset_ + slope_ * moved, std::min(0.0f, passOffset_), std::max(0.0f, passOffset_));
}

void TrafficCar::Advance(float metres) {
    distance += metres;
    while (!plan_.empty() && distance >= plan_.front().at) {
        const Hop hop = plan_.front();
        plan_.erase(plan_.begin());
        cameFrom_ = lane.get();
        leftAt_ = hop.at;
        joinedAt_ = hop.toAt;
        distance = hop.toAt + (distance - hop.at);
        lane = hop.to->HandleAs<TrafficLane>();
    }
    // Where the road ends with no way on, the car stops at its end.
    if (const TrafficLane* l = lane.get(); l && !l->closed() && plan_.empty() && distance > l->length()) {
        distance = l->length();
        speed = 0;
    }
    BuildLegs();
}

bool TrafficCar::TryTurnOff(float front, const Limit& limit) {
    const TrafficLane* l = lane.get();
    if (!l || l->exits.empty()) return false;
    // What really holds it: down the queue of traffic cars to the first thing that is not one.
    float reach = limit.bodyAt;
    for (Rigidbody* b = limit.body; b && b->GetComponent<TrafficCar>();) {
        float at = 0;
        const float start = reach + b->GetComponent<TrafficCar>()->length + 0.5f;
        if (!CastAlong(front + start, front + start + 30.0f, {}, true, at)) {
            reach = lookAhead;
            break;
        }
        reach = start + at;
        b = lastHit_;
        if (reach >= lookAhead) break;
    }
    const std::vector<Hop> kept = plan_;
    const float keptHorizon = horizon_;
    const LaneExit* planned = kept.empty() ? nullptr : kept.front().exit;
    // The ways off between the car and that, nearest first, but not the one it is stuck on.
    std::vector<std::pair<float, const LaneExit*>> ways;
    for (const LaneExit& e : l->exits) {
        const float ahead = l->closed() ? Repeat(e.at - distance, l->length()) : e.at - distance;
        if (e.to.get() && &e != planned && ahead > 0.1f && ahead - 0.5f * length < reach) ways.emplace_back(ahead, &e);
    }
    std::sort(ways.begin(), ways.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto [ahead, e] : ways) {
        plan_ = {{distance + ahead, e->to.get(), e->toAt, e}};
        horizon_ = e->toAt;
        Plan();
        // Its way clear of anything standing: round the turn and a queue's room into the new lane.
        float at = 0;
        const float from = front - 0.5f * length + ahead;
        if (!CastAlong(from, from + e->to->length() + 12.0f, {}, true, at) || BodySpeed(lastHit_) >= kStanding) {
            heldUp_ = 0;
            ++turnsOff_;
            return true;
        }
    }
    plan_ = kept;
    horizon_ = keptHorizon;
    BuildLegs();
    return false;
}

float TrafficCar::TurnSpeedCap() const {
    // Slow enough on the way into a tighter lane (a turn) to be at its limit there.
    float cap = 1e30f;
    for (std::size_t k = 1; k < legs_.size(); ++k) {
        const float limit = std::min(maxSpeed, legs_[k].lane->speedLimit);
        cap = std::min(cap, std::sqrt(limit * limit + 2 * braking * std::max(0.0f, legs_[k].from)));
    }
    return cap;
}

void TrafficCar::FixedUpdate() {
    TrafficLane* l = lane.get();
    if (!l || !body_) return;
    const float dt = Time::fixedDeltaTime();
    const float front = distance + 0.5f * length;
    const float pace = std::min(maxSpeed, l->speedLimit);
    Plan();
    // Passing, it has looked at the lights on its way already and keeps going.
    Limit line = passing_ ? Limit{lookAhead} : StopLineAhead(front);
    Limit body = BodyAhead(front);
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
            limit = BodyAhead(front);
        } else if (!TryTurnOff(front, limit)) {
            heldUp_ = patience - 0.5f;  // look again in half a second
        }
    }
    freeRoad_ = limit.at;
    // Behind something standing for no light it leaves room to swing out and pass.
    const bool standingInTheWay = limit.body && !limit.exitHeld && !limit.forLight && BodySpeed(limit.body) < kStanding;
    float room = freeRoad_ - gap - (standingInTheWay ? kPullOutRoom : 0.0f);
    float target = std::min({maxSpeed, l->speedLimit, TurnSpeedCap(), room > 0 ? std::sqrt(2 * braking * room) : 0.0f});
    // Cut off, it brakes as hard as it can, not harder; only touching what is ahead stops it dead.
    speed = target > speed ? std::min(target, speed + acceleration * dt) : std::max(target, speed - 2 * braking * dt);
    if (limit.body && freeRoad_ <= kTouching) speed = 0;
    Advance(speed * dt);
    l = lane.get();
    if (!l) return;
    FollowPass(distance + 0.5f * length, speed * dt, dt);
    Vec3 dir = l->DirectionAt(distance);
    dir.y = 0;
    Vec3 p = l->PointAt(distance) + LeftOf(dir) * offset_ + Vec3(0, rideHeight, 0);
    body_->MovePosition(p);
    // It faces along the road a little either side of it, the lane it left and the one it
    // takes included, so it swings round a corner rather than snapping onto the next lane.
    Vec3 along = PointAhead(distance + kFacingSpan, 0) - PointAhead(distance - kFacingSpan, 0);
    along.y = 0;
    if (glm::length(along) > 1e-3f) dir = glm::normalize(along);
    // Pulling out or in, it faces where it goes.
    Vec3 heading = dir + LeftOf(dir) * slope_;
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
