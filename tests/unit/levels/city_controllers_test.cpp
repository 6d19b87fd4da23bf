/*
 * Drives the career and checkpoint controllers of the city maps through wins, losses, restarts and
 * level changes. A test builds a scene with Career() or Checkpoints(), sets the static flags and
 * counters the controllers react to, steps frames, and reads the outcome from panel states, stored
 * preferences and the name of the loaded scene. Level times are set before the controller's first
 * frame and lose flags after it. The statics outlive a scene, so SetUp and TearDown reset them,
 * and tests that build several scenes set them anew for each.
 */
#include <gtest/gtest.h>

#include <string>

#include "../physics/physics_fixture.h"
#include "ads/ad_manager.h"
#include "levels/career_menu.h"
#include "levels/level_buttons.h"
#include "platform/log/log.h"
#include "platform/store/settings_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "track/checkpoint.h"
#include "track/track_triggers.h"

using namespace vd;

namespace {

// Holds its body at a set velocity, as a car rolling over the spot would.
class Roll : public Component {
public:
    // Zero by default, so a car built by Career() is held at rest until a test writes a speed.
    Vec3 velocity{0};
    // Rewriting the velocity on each physics step keeps contacts from changing it for good. The
    // Rigidbody must already be on the same object, since the lookup is dereferenced directly.
    void FixedUpdate() override { GetComponent<Rigidbody>()->SetVelocity(velocity); }
};

// The two city-map controllers on a bare scene: the car, the panels, the bar. Scene loads are
// recorded by name so the restart and next-level rules can be read off.
class CityControllersTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Preferences go to this fixture's store from here on; TearDown detaches it before the
        // member is destroyed.
        Prefs::Use(&store);
        ADManager::ResetShared();
        SceneManager::ClearRegistry();
        for (const char* name : {"Free_0", "Free_1"}) {
            // The lambda copies the name pointer, which refers to a string literal and so stays
            // valid after the loop. It also holds this, so the registry has to be cleared before
            // the fixture goes away.
            SceneManager::Register(name, SceneManager::kNoBuildIndex, [this, name](World&) { loaded = name; });
        }
        SceneManager::Register("MainMenu", 0, [this](World&) { loaded = "MainMenu"; });
        CollisionDetect::gameOver = mission_failed::m_failed = t_light_red::kirmizi = false;
        Career_menu::EndGameState = false;
        Checkpoint::time = Checkpoint::cp_point = Checkpoint::cp_total = 0;
        Log::ClearCaptured();
    }
    void TearDown() override {
        // The scene goes first, while the store and the scene registry are still in place for its
        // components.
        world.ClearScene();
        ADManager::ResetShared();
        Prefs::Use(nullptr);
        SceneManager::ClearRegistry();
        SceneManager::Reset();
        // SetUp leaves both level indices alone, so putting them back to -1 here lets the test
        // without a route start with no level selected.
        Level_Career::selectedLeveL_career = Level_Cp::selectedLeveL_cp = -1;
        CollisionDetect::gameOver = mission_failed::m_failed = t_light_red::kirmizi = false;
        Checkpoint::time = Checkpoint::cp_point = Checkpoint::cp_total = 0;
        PhysicsTest::TearDown();
    }
    // Starts hidden, so a panel found active later was turned on by the controller.
    Handle<GameObject> Panel(const char* name) {
        GameObject* o = world.CreateObject(name);
        o->SetActive(false);
        return o->handle();
    }
    // Wires a career scene without running a frame, so a test can still add the finish spot before
    // the controller starts. Gravity is off because no ground is built here to hold the car up.
    Career_menu* Career() {
        GameObject* car = Box("Car_0", {0, 1, 0}, {1.8f, 1.2f, 4.2f});
        car->AddComponent<Rigidbody>()->useGravity = false;
        car->AddComponent<Roll>();
        auto* cm = world.CreateObject("GameManager_career")->AddComponent<Career_menu>();
        cm->car = car->handle();
        cm->Levelfinish = Panel("Levelfinish");
        cm->Gameover = Panel("Gameover");
        cm->reasonRedLight = Panel("reasonRedLight");
        cm->reasonWrongWay = Panel("reasonWrongWay");
        cm->reasonCrashed = Panel("reasonCrashed");
        // Left active, so a test can see the controller turn it off.
        cm->timeObject = world.CreateObject("TimeBarBack")->handle();
        return cm;
    }
    checkpoint_menu* Checkpoints() {
        world.CreateObject("Control");
        auto* cm = world.CreateObject("GameManager_cp")->AddComponent<checkpoint_menu>();
        cm->finished = Panel("finished");
        cm->timeUp = Panel("timeUp");
        auto* bar = world.CreateObject("timeBar")->AddComponent<UiImage>();
        cm->time = bar->HandleAs<UiImage>();
        cm->collected = world.CreateObject("collected")->AddComponent<Text>()->HandleAs<Text>();
        return cm;
    }
    // The second argument lets the search find inactive objects, which panels are at first. The
    // name must be one the scene builder created.
    bool Active(const char* name) { return world.FindPath(name, true)->activeSelf(); }
    // Gives a requested load time to run its registered callback, which writes loaded.
    void RunLoad() { Frames(2); }

    SettingsStore store{""};
    std::string loaded;
};

}  // namespace

TEST_F(CityControllersTest, CareerShowsOneLoseReasonRedLightFirstThenWrongWayThenCrash) {
    struct Case {
        bool crash, fail, red;
        const char* shown;
    };
    const Case cases[] = {
        {true, false, true, "reasonRedLight"},  // a red light beats a crash
        {true, true, true, "reasonRedLight"},
        {true, true, false, "reasonWrongWay"},
        {false, true, false, "reasonWrongWay"},
        {true, false, false, "reasonCrashed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Career();
        // The controller starts before the flags go up, so the loss comes from a change during
        // play.
        Frames(1);
        CollisionDetect::gameOver = c.crash;
        mission_failed::m_failed = c.fail;
        t_light_red::kirmizi = c.red;
        Frames(1);
        EXPECT_TRUE(Active("Gameover"));
        for (const char* reason : {"reasonRedLight", "reasonWrongWay", "reasonCrashed"}) {
            // Checks both ways: the expected reason is on and the other two are off. Wrapping in
            // std::string compares the text rather than the pointers.
            EXPECT_EQ(Active(reason), std::string(reason) == c.shown) << reason;
        }
        EXPECT_TRUE(Log::CapturedContains("胜利失败YS"));
        // Removes this pass's panels, so the next lookup by name finds the new ones.
        world.ClearScene();
        CollisionDetect::gameOver = mission_failed::m_failed = t_light_red::kirmizi = false;
    }
}

TEST_F(CityControllersTest, CareerWinsStoppedOnTheSpotAndStoresTheLevelAsFinished) {
    Level_Career::selectedLeveL_career = 12;
    Career_menu* cm = Career();
    GameObject* finish = world.CreateObject("finish");
    // The car is later put at (30, 1, 0), which is 0.5 off in x, 0.6 off in z and 1 above, so the
    // win also shows that the spot has some width and that height does not count.
    finish->transform().SetPosition({30.5f, 0, -0.6f});
    Frames(1);
    EXPECT_FALSE(world.FindPath("TimeBarBack", true)->activeSelf()) << "a career level has no clock";
    Roll* roll = cm->car->GetComponent<Roll>();
    roll->velocity = {0, 0, 0.5f};
    Frames(1);
    EXPECT_FALSE(Active("Levelfinish")) << "away from the spot";
    cm->car->transform().SetPosition({30, 1, 0});
    Frames(1);
    EXPECT_FALSE(Active("Levelfinish")) << "still rolling";
    // Two frames let the physics step write the zero velocity before the win is judged.
    roll->velocity = {0, 0, 0};
    Frames(2);
    EXPECT_TRUE(Active("Levelfinish"));
    EXPECT_EQ(Prefs::GetInt("career_12", 0), 1);
    // The fallback of 17500 matches the balance the controller starts from when none is stored;
    // the win adds 100.
    EXPECT_EQ(Prefs::GetInt("money", 17500), 17600);
    // A crash after the win changes nothing.
    CollisionDetect::gameOver = true;
    Frames(1);
    EXPECT_FALSE(Active("Gameover"));
}

TEST_F(CityControllersTest, RestartAndNextLevelOpenTheMapOfTheIndexParity) {
    struct Case {
        bool checkpoint;
        int index;
        bool next;
        const char* map;
        int after;
    };
    // An odd index opens Free_0 and an even one Free_1, judged after the index has moved on: next
    // from 5 gives 6, which is even, so Free_1.
    const Case cases[] = {
        {false, 4, true, "Free_0", 5},   // next from index 4 is index 5, odd
        {false, 5, true, "Free_1", 6},
        {true, 4, true, "Free_0", 5},
        {true, 5, true, "Free_1", 6},
        {false, 7, false, "Free_0", 7},  // restart keeps the index
        {true, 0, false, "Free_1", 0},
        {false, 39, true, "MainMenu", 39},  // after the last level, the menu
        {true, 39, true, "MainMenu", 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + (c.checkpoint ? " checkpoint" : " career"));
        // A reference to the static itself, so the same name sets the index before the call and
        // reads what the controller left in it.
        int& index = c.checkpoint ? Level_Cp::selectedLeveL_cp : Level_Career::selectedLeveL_career;
        index = c.index;
        // Emptied so that a pass which loads nothing fails instead of matching the previous pass's
        // name.
        loaded.clear();
        if (c.checkpoint) {
            checkpoint_menu* cm = Checkpoints();
            c.next ? cm->NextLevel() : cm->Restart();
        } else {
            Career_menu* cm = Career();
            c.next ? cm->NextLevel() : cm->Restart();
        }
        RunLoad();
        EXPECT_EQ(loaded, c.map);
        EXPECT_EQ(index, c.after);
        world.ClearScene();
    }
}

TEST_F(CityControllersTest, CheckpointWinsWhenEveryCheckpointIsPassedAndLosesOnAnEmptyBar) {
    Level_Cp::selectedLeveL_cp = 3;
    // Set before the first frame because the controller takes its time then; timer keeps the full
    // 20 after a frame, so it is the level's length and not the countdown.
    Checkpoint::time = 20;
    Checkpoint::cp_total = 5;
    checkpoint_menu* cm = Checkpoints();
    Frames(1);
    EXPECT_FLOAT_EQ(cm->timer, 20);
    // One short of the total of 5, so the level must stay open.
    Checkpoint::cp_point = 4;
    Frames(1);
    EXPECT_FALSE(Active("finished"));
    Checkpoint::cp_point = 5;
    Frames(1);
    EXPECT_TRUE(Active("finished"));
    EXPECT_EQ(cm->collected->text(), "Collected 5");
    EXPECT_EQ(Prefs::GetInt("cp_3", 0), 1);
    // The bar keeps draining after the win, but the level is over.
    Seconds(25);
    EXPECT_FALSE(Active("timeUp"));
    world.ClearScene();

    // The level index and cp_total carry over from the first half; with no checkpoint passed, only
    // the clock can end this run.
    Checkpoint::cp_point = 0;
    Checkpoint::time = 10;
    cm = Checkpoints();
    Frames(1);
    // With the starting frame this is just over 9.5 s of 10; one more second takes it past the
    // end.
    Seconds(9.5);
    EXPECT_FALSE(Active("timeUp"));
    Seconds(1);
    EXPECT_TRUE(Active("timeUp"));
    EXPECT_FALSE(cm->zamanDevam) << "the clock stops at a loss";
    EXPECT_EQ(Prefs::GetInt("cp_3", 0), 1) << "unchanged by the loss";
}

TEST_F(CityControllersTest, ACheckpointMapWithoutARouteIsNeitherWonAtOnceNorTimedByZero) {
    // Opened with no level: no route was spawned, so there is nothing to pass and no level time.
    checkpoint_menu* cm = Checkpoints();
    // Passed and total are both 0 here, so comparing them alone would count as a win, and a time
    // of 0 would be a loss at once. The controller falls back to 90 seconds.
    Frames(1);
    EXPECT_FLOAT_EQ(cm->timer, 90);
    Frames(30);
    EXPECT_FALSE(Active("finished"));
    EXPECT_FALSE(Active("timeUp"));
}
