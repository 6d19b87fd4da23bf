#pragma once
// Runs one lap level: the time bar drains over the level time, crossing the finish line wins,
// a crash, a fail zone off the track or an empty bar loses. Its result shows without an advert.
#include "levels/level_controller.h"

namespace vd {

class Manager_Lap : public LevelController {
public:
    Manager_Lap();

    inline static bool EndGameState = false;  // the finish line was crossed
    Handle<GameObject> reasonWrongWay;
    Handle<GameObject> reasonTime;
    Handle<GameObject> reasonCrashed;

    void Start() override;

    void LevelFinish();
    void GameOver();

protected:
    void Poll() override;
};

}  // namespace vd
