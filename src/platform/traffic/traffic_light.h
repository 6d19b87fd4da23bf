#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

enum class LightPhase { Green, Yellow, Red };

// The lights of one approach to a junction. Its junction sets the phase; the group shows it on
// its lamp objects and keeps the colliders of its red-light zones (trigger objects in front of
// the line) enabled exactly while it is red. The zones' objects stay active, so whatever sits on
// them starts with the scene, not at the first red.
class TrafficLightGroup : public Component {
public:
    float greenTime = 25.0f;
    float yellowTime = 5.0f;
    std::vector<Handle<GameObject>> greenLamps, yellowLamps, redLamps;
    std::vector<Handle<GameObject>> redLightZones;

    LightPhase phase() const { return phase_; }
    void SetPhase(LightPhase phase);
    // Traffic stops for yellow (when it can) and red.
    bool stopsTraffic() const { return phase_ != LightPhase::Green; }

private:
    LightPhase phase_ = LightPhase::Red;
};

// Runs its groups in turn: one green for its green time, then yellow for its yellow time,
// then every group red for the all-red time, so the last car through on yellow is out before
// the next way starts, then red while the next group has its turn. Every other group is red
// meanwhile.
class TrafficJunction : public Component {
public:
    std::vector<Handle<TrafficLightGroup>> groups;
    float startOffset = 0;  // seconds into its cycle when it is enabled, so junctions run out of step
    float allRedTime = 0;

    int runningGroup() const { return running_; }
    // Gives every group these times and starts the cycle again at its offset.
    void SetCycle(float green, float yellow, float allRed);

    void OnEnable() override;
    void FixedUpdate() override;

private:
    void Begin(int group);
    // The running group's phase over, the next one starts: through all-red, if there is one.
    void EndPhase(TrafficLightGroup& g);
    double PhaseTime(const TrafficLightGroup& g) const;
    int running_ = 0;
    double timer_ = 0;
    bool allRed_ = false;
};

}  // namespace vd
