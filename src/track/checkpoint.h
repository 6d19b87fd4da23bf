#pragma once
// A checkpoint level's route: one marker moved from position to position as the car drives
// through it, the time pickups that refill the bar, and the clock of seconds driven.
#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class GameObject;
class Text;
class UiImage;

class Checkpoint : public Component {
public:
    std::vector<Handle<GameObject>> pt;  // the positions, in driving order
    Handle<GameObject> current_point;    // the marker, found by its tag "cp"
    int levelTime = 90;
    inline static int time = 0;
    inline static int cp_point = 0;
    inline static int cp_total = 0;
    Handle<GameObject> car;
    Handle<GameObject> carPos;  // where and facing which way the car starts

    void Awake() override;
    void Start() override;
    // A pass of the marker: it moves on to the next position (back to the first after the
    // last) and the pass is counted.
    void NextPoint();
};

// On the marker: reports each pass once, and is armed again when the car has left it.
class point : public Component {
public:
    inline static int point_number = 0;
    Handle<Checkpoint> cp;
    bool next = false;

    void OnEnable() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

// A time pickup: fills the bar and jumps to another of its four places.
class AddTime : public Component {
public:
    std::array<Handle<GameObject>, 4> pos;  // the four places (their transforms)
    Handle<UiImage> timeBar;
    Handle<GameObject> time_;
    int rnd = 0;
    int rnd2 = 0;
    bool next = false;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The share of the clock a pickup gives back: a reward for the line through it, not a
    // fresh start. The bar never fills past full.
    static constexpr float kRefill = 0.2f;

    // The pickup taken with `drawn` as the new draw: the bar gains its share and the pickup
    // stands at its next place.
    void Take(int drawn);
    // Makes the places drawn from now on repeat run after run (for a level check).
    static void SeedPlaces(unsigned seed);
    // Where a pickup goes for a draw: the drawn place, or the one opposite when the draw hit
    // the place drawn at the start.
    static int PlaceFor(int startDraw, int drawn) { return drawn == startDraw ? 3 - startDraw : drawn; }

private:
    void MoveTo(int place);
};

// The seconds driven since the scene started, in whole numbers.
class TimerForMission : public Component {
public:
    float time = 0;
    Handle<Text> timerText;

    void Start() override;
    void Update() override;
};

}  // namespace vd
