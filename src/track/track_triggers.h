#pragma once
// The zones and contacts of a level that raise the flags the level controllers poll. Each flag
// is class-wide and survives scene loads; a component of the same kind clears it when it starts
// with its new scene.
#include "platform/core/component.h"

namespace vd {

// The lap finish line: the player's car crossing it.
class Finish_Collision : public Component {
public:
    inline static bool Finish = false;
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
