#pragma once
// Direction sign zones along a route, and the on-screen arrows they light. Each zone works
// once: it raises its flag while the car is inside and removes itself when the car leaves.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class GameObject;

class OkManager : public Component {
public:
    Handle<GameObject> sag;       // the right-turn arrow on screen
    Handle<GameObject> sol;       // the left-turn arrow
    Handle<GameObject> ileri;     // the straight-ahead arrow
    Handle<GameObject> yon_sign;  // the sign display

    inline static bool ileri_git = false;
    inline static bool saga_don = false;
    inline static bool sola_don = false;
    inline static bool sign = false;

    void Start() override;
    void Update() override;
};

// The four zones differ only in the flag they raise.
class DirectionZone : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    virtual bool& Flag() = 0;
};

class yon_ileri : public DirectionZone {
protected:
    bool& Flag() override { return OkManager::ileri_git; }
};
class yon_sag : public DirectionZone {
protected:
    bool& Flag() override { return OkManager::saga_don; }
};
class yon_sol : public DirectionZone {
protected:
    bool& Flag() override { return OkManager::sola_don; }
};
class yon_sign : public DirectionZone {
protected:
    bool& Flag() override { return OkManager::sign; }
};

}  // namespace vd
