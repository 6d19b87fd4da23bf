/*
 * These contact handlers check what was touched, then raise a class-wide flag or remove a pin;
 * none of them lowers a flag again. LapHalfway is the one that acts on another component: it sets
 * armed on the finish line its handle points to, and that line ignores the player while armed is
 * false.
 */
#include "track/track_triggers.h"

#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace vd {
namespace {
bool IsPlayer(const Collider& c) { return c.gameObject().CompareTag("Player"); }
}  // namespace

void Finish_Collision::OnTriggerEnter(Collider& other) {
    if (armed && IsPlayer(other)) Finish = true;
}

void LapHalfway::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) return;
    // A gate whose handle gives no line does nothing.
    if (Finish_Collision* f = line.get()) f->armed = true;
}

void CollisionDetect::OnCollisionEnter(Collision& collision) {
    const std::string& tag = collision.tag();
    if (tag == "engel" || tag == "TrafficCar") gameOver = true;
}

void mission_failed::OnTriggerEnter(Collider& other) {
    // Both tests must hold: a solid collider tagged "fail" raises no flag.
    if (other.isTrigger && other.gameObject().CompareTag("fail")) m_failed = true;
}

void t_light_red::OnTriggerEnter(Collider& other) {
    if (IsPlayer(other)) kirmizi = true;
}

void DestroyPin::OnTriggerEnter(Collider& other) {
    if (IsPlayer(other)) Destroy(&gameObject());
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"Finish_Collision.Finish", ValueProbe(&Finish_Collision::Finish)},
    {"CollisionDetect.gameOver", ValueProbe(&CollisionDetect::gameOver)},
    {"mission_failed.m_failed", ValueProbe(&mission_failed::m_failed)},
    {"t_light_red.kirmizi", ValueProbe(&t_light_red::kirmizi)},
};
}  // namespace

}  // namespace vd
