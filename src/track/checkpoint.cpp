/*
 * Runs a checkpoint route with a single marker that jumps along a list of positions. When the
 * player enters the marker, `point` raises point_number and calls Checkpoint::NextPoint, which
 * moves the marker to that index and counts the pass. The route's counters are static, so Awake
 * and Start set them afresh for each level. AddTime and TimerForMission work on their own: one
 * refills the time bar and moves its pickup, the other shows the seconds driven.
 */
#include "track/checkpoint.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/graphics.h"
#include "progress/utilities.h"

namespace vd {
namespace {

bool IsPlayer(const Collider& c) { return c.gameObject().CompareTag("Player"); }

// Copies the position only, so the marker keeps its own rotation; if either object is gone nothing
// moves.
void MoveMarker(const Handle<GameObject>& marker, const Handle<GameObject>& to) {
    GameObject* m = marker.get();
    GameObject* t = to.get();
    if (m && t) m->transform().SetPosition(t->transform().position());
}

// One generator serves all pickups. It is seeded at random on first use and returned by reference
// so that SeedPlaces can reseed it.
std::mt19937& PlaceDraws() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}

// Both bounds are included, giving 0 to 3, the valid indices of AddTime::pos.
int DrawPlace() { return std::uniform_int_distribution<int>(0, 3)(PlaceDraws()); }

}  // namespace

void Checkpoint::Awake() {
    time = levelTime;
    if (GameObject* c = GameObject::Find("Car_0")) car = c->handle();
    // Counted once, so `pt` has to be filled before Awake runs.
    cp_total = static_cast<int>(pt.size());
}

void Checkpoint::Start() {
    if (GameObject* marker = GameObject::FindWithTag("cp")) current_point = marker->handle();
    if (!pt.empty()) MoveMarker(current_point, pt[0]);
    GameObject* c = car.get();
    GameObject* start = carPos.get();
    if (c && start) {
        c->transform().SetPose(start->transform().position(), start->transform().rotation());
        if (auto* body = c->GetComponent<Rigidbody>()) {
            // Without this the car would carry its earlier speed and spin into the start pose.
            body->SetVelocity(Vec3(0.0f));
            body->SetAngularVelocity(Vec3(0.0f));
        }
    }
    cp_point = 0;
}

// Expects point_number to have been raised already. With three positions the marker starts at 0,
// goes to 1 and 2 on the first two passes, and on the third, where k is 3, returns to 0 and resets
// point_number. cp_point does not wrap and reads 3 by then.
void Checkpoint::NextPoint() {
    const int n = static_cast<int>(pt.size());
    if (n == 0) return;
    int k = point::point_number;
    if (k >= n) {
        MoveMarker(current_point, pt[0]);
        point::point_number = 0;
    } else {
        MoveMarker(current_point, pt[static_cast<std::size_t>(k)]);
    }
    ++cp_point;
}

void point::OnEnable() {
    if (Checkpoint* c = FindObjectOfType<Checkpoint>()) cp = c->HandleAs<Checkpoint>();
}

void point::Start() {
    point_number = 0;
    if (Checkpoint* c = FindObjectOfType<Checkpoint>()) cp = c->HandleAs<Checkpoint>();
    next = true;
}

// Disarms itself after a pass, so a second collider of the car entering before any has left does
// not count again.
void point::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other) || !next) return;
    ++point_number;
    if (Checkpoint* c = cp.get()) c->NextPoint();
    next = false;
}

void point::OnTriggerExit(Collider& other) {
    if (IsPlayer(other)) next = true;
}

void AddTime::Start() {
    next = true;
    if (GameObject* bar = GameObject::Find("timeBar")) {
        time_ = bar->handle();
        if (auto* image = bar->GetComponent<UiImage>()) timeBar = image->HandleAs<UiImage>();
    }
    // This first draw is kept in `rnd` for the whole run, and PlaceFor compares each later draw
    // with it.
    rnd = DrawPlace();
    MoveTo(rnd);
}

void AddTime::MoveTo(int place) {
    if (place < 0 || place > 3) return;
    if (GameObject* t = pos[static_cast<std::size_t>(place)].get()) transform().SetPosition(t->transform().position());
}

void AddTime::SeedPlaces(unsigned seed) { PlaceDraws().seed(seed); }

// Adds a fifth of the bar up to the full 1.0: 0.5 becomes 0.7, and 0.9 becomes 1.0. If the pickup
// started at place 1, drawing 3 sends it to 3 and drawing 1 sends it to 2, so the starting place
// does not come up again.
void AddTime::Take(int drawn) {
    if (UiImage* bar = timeBar.get()) bar->fillAmount = std::min(1.0f, bar->fillAmount + kRefill);
    rnd2 = drawn;
    MoveTo(PlaceFor(rnd, rnd2));
    next = false;
}

void AddTime::OnTriggerEnter(Collider& other) {
    if (IsPlayer(other) && next) Take(DrawPlace());
}

void AddTime::OnTriggerExit(Collider& other) {
    if (IsPlayer(other)) next = true;
}

void TimerForMission::Start() { time = 0; }

// The clock runs even without a text to show it. Because of the rounding the display turns to 1
// after half a second.
void TimerForMission::Update() {
    time += Time::deltaTime();
    // Whole seconds: "N0" rounds to the nearest.
    if (Text* t = timerText.get()) t->SetText(Utilities::FormatN0(std::llround(time)));
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"Checkpoint.time", ValueProbe(&Checkpoint::time)},
    {"Checkpoint.cp_point", ValueProbe(&Checkpoint::cp_point)},
    {"Checkpoint.cp_total", ValueProbe(&Checkpoint::cp_total)},
    {"point.point_number", ValueProbe(&point::point_number)},
};
}  // namespace

}  // namespace vd
