#pragma once
// The zones and contacts of a level that raise the flags the level controllers poll. Each flag
// is class-wide and survives scene loads; a component of the same kind clears it when it starts
// with its new scene.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

// The lap finish line: the player's car crossing it. A circuit's line is armed by its halfway
// gate, so backing over the line from the start is not a lap.
class Finish_Collision : public Component {
public:
    inline static bool Finish = false;
    bool armed = true;
    void OnTriggerEnter(Collider& other) override;
};

// Halfway round a circuit: the player's car passing it arms the finish line.
class LapHalfway : public Component {
public:
    Handle<Finish_Collision> line;
    void OnTriggerEnter(Collider& other) override;
};

// On the player's car: a crash into an obstacle or a traffic car.
class CollisionDetect : public Component {
public:
    inline static bool gameOver = false;
    void Start() override { gameOver = false; }
    void OnCollisionEnter(Collision& collision) override;
};

// On the player's car: driving into a fail zone.
class mission_failed : public Component {
public:
    inline static bool m_failed = false;
    void Start() override { m_failed = false; }
    void OnTriggerEnter(Collider& other) override;
};

// The zone in front of a red light; the traffic package enables it only while the light is red.
class t_light_red : public Component {
public:
    inline static bool kirmizi = false;
    void Start() override { kirmizi = false; }
    void OnTriggerEnter(Collider& other) override;
};

// A pin on the route: carries the level's time, and goes when the car drives through it.
class DestroyPin : public Component {
public:
    float timer = 90.0f;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace vd
