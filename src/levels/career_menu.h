#pragma once
// The two controllers of the city maps. Career: reach the finish spot and stop there without
// crashing, running a red light or driving into a fail zone; no clock. Checkpoint: drive
// through every checkpoint of the route before the time bar empties.
#include "levels/level_controller.h"

namespace vd {

class Career_menu : public SpotLevelController {
public:
    Career_menu();

    Handle<GameObject> timeObject;  // the time bar, which career levels do not use
    Handle<GameObject> reasonRedLight;
    Handle<GameObject> reasonWrongWay;
    Handle<GameObject> reasonCrashed;
    inline static bool EndGameState = false;

    void Start() override;

    void LevelFinish();
    void GameOver();

protected:
    void Poll() override;
};

class checkpoint_menu : public LevelController {
public:
    checkpoint_menu();

    // The checkpoint map's own names for the shared panels and the polling flag.
    Handle<GameObject>& ana = Control;  // the driving panel, "Control"
    Handle<GameObject>& timeUp = Gameover;
    Handle<GameObject>& finished = Levelfinish;
    bool& updateCheck = boolCheck;
    Handle<Text> collected;

    void Start() override;

    void Finished();
    void GameOver();

protected:
    void Poll() override;
};

}  // namespace vd
