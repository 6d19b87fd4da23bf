/*
 * Steps a junction's light groups through green, yellow and an optional all-red stretch in fixed
 * time steps. TrafficJunction holds the running group, the time spent in its phase and the all-red
 * flag. FixedUpdate adds to that time; once PhaseTime is reached, EndPhase moves on, and Begin
 * hands the green to the next group. OnEnable walks the same phases without waiting, to start at
 * the offset.
 */
#include "platform/traffic/traffic_light.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"

namespace vd {
namespace {
void Show(const std::vector<Handle<GameObject>>& objects, bool on) {
    for (const auto& h : objects) {
        if (GameObject* o = h.get()) o->SetActive(on);
    }
}
}  // namespace

void TrafficLightGroup::SetPhase(LightPhase phase) {
    phase_ = phase;
    Show(greenLamps, phase == LightPhase::Green);
    Show(yellowLamps, phase == LightPhase::Yellow);
    Show(redLamps, phase == LightPhase::Red);
    for (const auto& h : redLightZones) {
        GameObject* zone = h.get();
        if (!zone) continue;
        for (Collider* c : zone->GetComponents<Collider>()) c->SetEnabled(phase == LightPhase::Red);
    }
}

void TrafficJunction::SetCycle(float green, float yellow, float allRed) {
    for (const auto& h : groups) {
        if (TrafficLightGroup* g = h.get()) {
            g->greenTime = green;
            g->yellowTime = yellow;
        }
    }
    allRedTime = allRed;
    // Starting over drops the time already run and counts the offset in the new times.
    OnEnable();
}

double TrafficJunction::PhaseTime(const TrafficLightGroup& g) const {
    // Asked first, because the running group already shows red here and would otherwise be timed
    // as yellow.
    if (allRed_) return allRedTime;
    return g.phase() == LightPhase::Green ? g.greenTime : g.yellowTime;
}

void TrafficJunction::EndPhase(TrafficLightGroup& g) {
    timer_ = 0;
    if (g.phase() == LightPhase::Green) {
        g.SetPhase(LightPhase::Yellow);
    } else if (!allRed_ && allRedTime > 0) {
        g.SetPhase(LightPhase::Red);
        allRed_ = true;
    } else {
        Begin(running_ + 1);
    }
}

void TrafficJunction::OnEnable() {
    // From the first group's green, whenever it starts, so its offset alone sets where it stands.
    Begin(0);
    // Run the cycle forward by the offset, one phase at a time.
    double left = startOffset;
    // With green 25 and yellow 5, an offset of 28 uses up the green and leaves the timer at 3 in
    // yellow. The guard ends the loop when all times are 0 and left never shrinks.
    for (int guard = 0; guard < 64 && left > 0 && !groups.empty(); ++guard) {
        TrafficLightGroup* g = groups[static_cast<std::size_t>(running_)].get();
        if (!g) break;
        const double phaseTime = PhaseTime(*g);
        if (left < phaseTime) {
            timer_ = left;
            break;
        }
        left -= phaseTime;
        EndPhase(*g);
    }
}

void TrafficJunction::Begin(int group) {
    // Wraps after the last group: with two groups, Begin(2) runs group 0.
    running_ = groups.empty() ? 0 : group % static_cast<int>(groups.size());
    timer_ = 0;
    allRed_ = false;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (TrafficLightGroup* g = groups[i].get()) {
            g->SetPhase(static_cast<int>(i) == running_ ? LightPhase::Green : LightPhase::Red);
        }
    }
}

void TrafficJunction::FixedUpdate() {
    if (groups.empty()) return;
    TrafficLightGroup* g = groups[static_cast<std::size_t>(running_)].get();
    timer_ += Time::fixedDeltaTime();
    // A group that is gone loses its turn, so the cycle doesn't stall on it.
    if (!g) {
        Begin(running_ + 1);
        return;
    }
    // A hair of tolerance: 25 s is 1250 steps of 0.02 s, whatever the rounding of their sum.
    constexpr double kEps = 1e-6;
    if (timer_ + kEps >= PhaseTime(*g)) EndPhase(*g);
}

}  // namespace vd
