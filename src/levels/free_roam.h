#pragma once
// The free-roam maps' controllers: no result, they only let go of the controls and serve the
// pause buttons. The drift map starts with traction control off; the free drive starts from
// one of four places drawn at random.
#include <array>

#include "levels/spawn_point.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class GameObject;
class VehicleController;

// What the three share: the parking controller's reset, less the level's result.
class FreeRoamController : public Component {
public:
    Handle<GameObject> Control;
    Handle<GameObject> cam_Mirror;
    Handle<GameObject> image_Mirror;

    // Lets go of the pedals and centres the wheel; hides the panel and the mirror.
    void Reset();
};

class Drift_Menu : public FreeRoamController {
public:
    Handle<GameObject> TCSon;
    Handle<GameObject> TCSoff;
    Handle<VehicleController> car;  // default: the player's car

    void Start() override;
    void Menu();
    void LevelSelect();
    void Restart();
};

class Stunt_Menu : public FreeRoamController {
public:
    void Menu();
    void LevelSelect();
    void Restart();
};

class Free_menu : public FreeRoamController {
public:
    Handle<GameObject> car;
    int ran = -1;  // the spawn point drawn at start
    // The points lie on the road; the car is let down onto its wheels from this height
    // rather than started with its body half in the ground.
    static constexpr float kDropHeight = 0.6f;
    std::array<SpawnPoint, 4> spawnPoints{{
        {{-85, 0, 190}, 0, true},
        {{65, 0, 115}, 0, true},
        {{440, 0, 280}, 0, true},
        {{295, 0, 290}, -90, false},
    }};

    // One of 0..3, each as likely; the same for the same --seed.
    static int DrawSpawn();
    // Puts the car above a spawn point; the last one also turns it to face its street.
    static void Place(GameObject& car, const SpawnPoint& point);

    void Start() override;
    void Menu();
    void Restart();
};

}  // namespace vd
