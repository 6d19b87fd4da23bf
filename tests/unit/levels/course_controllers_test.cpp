/*
 * Checks how the lap controller and the ramp controller end a level, by the panels, stored
 * progress, coins and adverts they leave behind. The fixture builds a bare scene and runs one
 * frame so the controller starts; a test then raises static flags, moves the car or calls a button
 * handler, and runs more frames before it looks. Those flags, the preferences and the advert
 * manager are shared by the whole process, so set-up and tear-down give them known values, and
 * several loops reset them between cases too. The last test calls the path-against-square function
 * directly, without a scene.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../physics/physics_fixture.h"
#include "ads/ad_manager.h"
#include "controls/speed_readout.h"
#include "levels/level_buttons.h"
#include "levels/manager_lap.h"
#include "levels/ramps_menu.h"
#include "platform/physics/rigidbody.h"
#include "platform/host/desktop_host.h"
#include "platform/net/reachability.h"
#include "platform/log/log.h"
#include "platform/store/settings_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "track/track_triggers.h"

using namespace vd;

namespace {

// The lap and ramp controllers on bare panels, with the desktop host online or offline.
class CourseControllerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Prefs::Use(&store);
        ADManager::ResetShared();
        SceneManager::ClearRegistry();
        SceneManager::Register("Menu", 0, [](World&) {});
        SceneManager::Register("SelectRamp", 4, [](World&) {});
        SceneManager::Register("SelectLap", 15, [](World&) {});
        // The selected numbers name the keys a win is stored under: lap_6 and ramps_3 in the tests
        // below.
        Level_Lap::selectedLeveL_lap = 6;
        Level_Ramps::selectedLeveL_ramps = 3;
        Finish_Collision::Finish = CollisionDetect::gameOver = mission_failed::m_failed = false;
        Manager_Lap::EndGameState = Ramps_Menu::EndGameState = false;
        HostBridge::Install(std::make_unique<DesktopHost>(DesktopHostConfig{}, GameHostMethods()));
        Online(true);
        engine.AddSystem(&messages);
        // Cleared last, so a line a test finds in the log was written after the set-up.
        Log::ClearCaptured();
    }
    void TearDown() override {
        // The scene goes first, while the host, the store and the advert manager its controllers
        // use are still in place.
        world.ClearScene();
        HostBridge::Install(nullptr);
        Reachability::SetMode(NetworkMode::Auto);
        ADManager::ResetShared();
        // The store is a member of this fixture and dies with it, so the preferences must let go
        // of it here.
        Prefs::Use(nullptr);
        SceneManager::ClearRegistry();
        SceneManager::Reset();
        // Statics outlive the fixture; a flag left raised here could end a level in a later test.
        Level_Lap::selectedLeveL_lap = Level_Ramps::selectedLeveL_ramps = -1;
        Finish_Collision::Finish = CollisionDetect::gameOver = mission_failed::m_failed = false;
        PhysicsTest::TearDown();
    }
    // Forces the answer about the connection, so no result depends on the network of the machine
    // running the tests. Call it before building the level.
    void Online(bool online) { Reachability::SetMode(online ? NetworkMode::Online : NetworkMode::Offline); }
    // Starts hidden, so a panel found active later was shown by the controller under test.
    Handle<GameObject> Panel(const char* name) {
        GameObject* o = world.CreateObject(name);
        o->SetActive(false);
        return o->handle();
    }
    // Fills the fields both controllers have under the same names. Control starts active, unlike
    // the two result panels, so that a test can see it being hidden.
    template <class C>
    void Panels(C* c) {
        c->Levelfinish = Panel("Levelfinish");
        c->Gameover = Panel("Gameover");
        c->Control = world.CreateObject("Control")->handle();
        c->giveMoney = world.CreateObject("giveMoney")->AddComponent<Text>()->template HandleAs<Text>();
        c->bonus = world.CreateObject("NetConnetBonus")->AddComponent<Button>()->template HandleAs<Button>();
        c->win = world.CreateObject("NetConnetWin")->AddComponent<Button>()->template HandleAs<Button>();
    }
    // The pin carries the time limit and the content object the reward of 250 coins. Both exist
    // before the single frame at the end, in which the controller picks them up, so a caller can
    // read its timer as soon as this returns.
    Manager_Lap* Lap(float pinTime = 30) {
        GameObject* pin = world.CreateObject("pin");
        pin->AddComponent<DestroyPin>()->timer = pinTime;
        world.CreateObject("content")->AddComponent<LevelMoney>()->levelMoney = 250;
        auto* m = world.CreateObject("Manager_Lap")->AddComponent<Manager_Lap>();
        Panels(m);
        m->reasonCrashed = Panel("reasonCrashed");
        m->reasonWrongWay = Panel("reasonWrongWay");
        m->reasonTime = Panel("reasonTime");
        m->time = world.CreateObject("timeBar")->AddComponent<UiImage>()->HandleAs<UiImage>();
        Frames(1);
        return m;
    }
    // The ramp controller with its finish spot at (5, 0, 40) and a car it watches.
    Ramps_Menu* Ramp() {
        car = world.CreateObject("Car_0");
        car->transform().SetPosition({0, 1, 0});
        world.CreateObject("finish")->transform().SetPosition({5, 0, 40});
        auto* r = world.CreateObject("Ramps_Menu")->AddComponent<Ramps_Menu>();
        r->car = car->handle();
        Panels(r);
        Frames(1);
        return r;
    }
    // The second argument lets the search reach inactive objects; without it a hidden panel would
    // not be found to ask about.
    bool Active(const char* name) { return world.FindPath(name, true)->activeSelf(); }
    bool Logged(const char* line) { return Log::CapturedContains(line); }
    // 17500 is the balance read while no coins have been stored, so the expected sums start from
    // it.
    int Money() { return Prefs::GetInt("money", 17500); }

    SettingsStore store{""};
    HostMessageSystem messages{world};
    GameObject* car = nullptr;
};

}  // namespace

// The causes of a case are all present in the same frame, so this tests which one takes
// precedence, not which came first.
TEST_F(CourseControllerTest, ALostLapShowsOnlyTheFirstReasonInCrashFailTimeOrder) {
    struct Case {
        bool crash, fail, empty;
        const char* shown;
    } cases[] = {
        {true, false, true, "reasonCrashed"},   // crashed as the bar ran out
        {true, true, true, "reasonCrashed"},
        {false, true, true, "reasonWrongWay"},
        {false, true, false, "reasonWrongWay"},
        {false, false, true, "reasonTime"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Manager_Lap* m = Lap();
        // Raised only after Lap() has run the controller's first frame, since starting up may
        // clear flags, as it does with Finish.
        CollisionDetect::gameOver = c.crash;
        mission_failed::m_failed = c.fail;
        if (c.empty) m->time->fillAmount = 0;
        Frames(1);
        EXPECT_TRUE(Active("Gameover"));
        // Looks at all three panels, so a second reason shown beside the right one fails the case
        // too.
        for (const char* reason : {"reasonCrashed", "reasonWrongWay", "reasonTime"}) {
            EXPECT_EQ(Active(reason), std::string(reason) == c.shown) << reason;
        }
        EXPECT_FALSE(Active("Control"));
        world.ClearScene();
        // Both flags go down before the next Lap(), whose first frame would otherwise meet the
        // causes of the case before.
        CollisionDetect::gameOver = mission_failed::m_failed = false;
    }
    EXPECT_FALSE(Logged("胜利失败YS"));
    EXPECT_EQ(ADManager::currentAD, ADManager::ADName::None) << "a lap's result requests no advert";
}

TEST_F(CourseControllerTest, CrossingTheLineWinsTheLapWithoutAnAdvertAndTheBarRunsOnThePinTime) {
    Finish_Collision::Finish = true;  // left over from an earlier lap: the controller clears it
    Manager_Lap* m = Lap(20);
    EXPECT_FALSE(Finish_Collision::Finish);
    EXPECT_FLOAT_EQ(m->timer, 20);
    Seconds(10);
    // Half of the pin's 20 seconds leaves 10 / 20 = 0.5 of the bar; the 0.02 allowed is 0.4
    // seconds of play.
    EXPECT_NEAR(m->time->fillAmount, 0.5f, 0.02f);
    EXPECT_FALSE(Active("Levelfinish"));
    Finish_Collision::Finish = true;
    Frames(1);
    EXPECT_TRUE(Manager_Lap::EndGameState);
    EXPECT_TRUE(Active("Levelfinish"));
    EXPECT_FALSE(Active("Gameover"));
    EXPECT_EQ(Prefs::GetInt("lap_6", 0), 1);
    EXPECT_EQ(Money(), 17750);
    EXPECT_EQ(m->giveMoney->text(), "250");
    // The bar running out after the win changes nothing.
    Seconds(12);
    // 10 and 12 seconds make 22, past the 20 the pin allows, so a controller still counting would
    // have lost by now.
    EXPECT_FALSE(Active("Gameover"));
    EXPECT_EQ(ADManager::currentAD, ADManager::ADName::None);
}

TEST_F(CourseControllerTest, OfflineTheLapBonusAndSkipTurnOffOnTheFirstPressAndOfferNothing) {
    Online(false);
    Manager_Lap* m = Lap();
    m->NetConnetBonus();
    EXPECT_FALSE(m->bonus->interactable);
    // Checked before its own press, to show that a press turns off just the button pressed.
    EXPECT_TRUE(m->win->interactable);
    m->NetConnetWin();
    EXPECT_FALSE(m->win->interactable);
    EXPECT_EQ(ADManager::currentAD, ADManager::ADName::None);
    EXPECT_FALSE(Logged("结算页双倍奖励视频"));
    EXPECT_FALSE(Logged("跳过关卡视频"));
}

TEST_F(CourseControllerTest, OnlineTheLapBonusPaysOnceForItsVideo) {
    Manager_Lap* m = Lap();
    Finish_Collision::Finish = true;
    Frames(1);
    m->NetConnetBonus();
    EXPECT_TRUE(m->bonus->interactable) << "nothing changes until the video is watched";
    EXPECT_EQ(ADManager::currentAD, ADManager::ADName::ShowVideo_DoubleReward);
    // The video's callback is called directly here, with no host message. The coins added are 250
    // for the win and 250 for the first callback; paying on the second as well would make 18250
    // instead of 18000.
    m->RewardedReklamGosterildimiBonus();
    m->RewardedReklamGosterildimiBonus();
    EXPECT_EQ(Money(), 17500 + 2 * 250);
    EXPECT_EQ(m->giveMoney->text(), "500");
    EXPECT_FALSE(m->bonus->interactable);
}

TEST_F(CourseControllerTest, ARampIsWonWhereverThePathCrossesTheSpotAtAnySpeed) {
    struct Case {
        const char* what;
        float x;             // the car's line along +Z
        // A frame is a fiftieth of a second, so 0.6 is 30 m/s. From 37.75 the car then stands at
        // 38.35, 38.95, 39.55 and 40.15, stepping over the spot at 40, so the controller has to
        // judge the way between two frames and not just where each one ends.
        float stepPerFrame;  // metres a frame
        bool won;
    } cases[] = {
        {"crawling over it", 5.05f, 0.05f, true},
        {"at 30 m/s, never standing inside it at a frame's end", 4.95f, 0.6f, true},
        {"at 30 m/s, just inside its edge", 5 + kRampSpotHalfWidth - 0.02f, 0.6f, true},
        {"at 30 m/s, just past its edge", 5 + kRampSpotHalfWidth + 0.02f, 0.6f, false},
        {"slowly, 0.05 past its other edge", 5 - kRampSpotHalfWidth - 0.05f, 0.05f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ramp();
        // From 2.25 m short of the spot to past it: 0.6 m steps end 0.45 before and 0.15 after it.
        for (float z = 37.75f; z < 42.3f && !Active("Levelfinish"); z += c.stepPerFrame) {
            // The first placing takes the car from z 0 to 37.75 in a single frame. That way ends
            // short of the spot, so the jump itself cannot win.
            car->transform().SetPosition({c.x, 1, z});
            Frames(1);
        }
        EXPECT_EQ(Active("Levelfinish"), c.won);
        EXPECT_EQ(Prefs::GetInt("ramps_3", 0), c.won ? 1 : 0);
        world.ClearScene();
        // The store outlives the scene: a win left in it would fail the cases that expect 0.
        Prefs::SetInt("ramps_3", 0);
    }
}

TEST_F(CourseControllerTest, ARampIsLostInAFailZoneWithItsAdvert) {
    Ramps_Menu* r = Ramp();
    // Ramp() leaves the reason panels out, so a test that looks at them hands them over before the
    // frame that ends the level.
    r->reasonFell = Panel("reasonFell");
    r->reasonStuck = Panel("reasonStuck");
    mission_failed::m_failed = true;
    Frames(1);
    EXPECT_TRUE(Active("Gameover"));
    EXPECT_TRUE(Active("reasonFell"));
    EXPECT_FALSE(Active("reasonStuck"));
    EXPECT_FALSE(Active("Control"));
    // Here a ramp differs from a lap, whose result neither logs this line nor requests an advert.
    EXPECT_TRUE(Logged("胜利失败YS"));
    EXPECT_EQ(ADManager::currentAD, ADManager::ADName::ShowWinAndLose);
}

TEST_F(CourseControllerTest, ACarAtRestOffTheFinishForThreeSecondsLosesTheRampAsStuck) {
    // Against the end wall past the spot, or hung on a kicker's edge: with no clock the level
    // would otherwise never end. A car still waiting at the start is not stuck, nor is one
    // that stops a moment and drives on.
    struct Case {
        const char* what;
        bool leftTheStart;
        double stillFor;
        bool lost;
    } cases[] = {
        {"at rest 3.1 s after driving", true, 3.1, true},
        {"at rest 2.8 s after driving", true, 2.8, false},
        {"never left the start", false, 6.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ramps_Menu* r = Ramp();
        r->reasonFell = Panel("reasonFell");
        r->reasonStuck = Panel("reasonStuck");
        auto* body = car->AddComponent<Rigidbody>();
        // The scene has no ground, so with gravity the car would fall instead of resting.
        body->useGravity = false;
        Frames(1);
        if (c.leftTheStart) {
            body->SetVelocity({0, 0, 5});
            // Five frames at 5 m/s carry the car about half a metre, which is enough to count as
            // having left the start.
            Frames(5);
        }
        body->SetVelocity({0, 0, 0});
        // 2.8 and 3.1 seconds lie on either side of the three-second limit; the 6 seconds at the
        // start are twice the limit and still lose nothing.
        Seconds(c.stillFor);
        EXPECT_EQ(Active("Gameover"), c.lost);
        EXPECT_EQ(Active("reasonStuck"), c.lost);
        EXPECT_FALSE(Active("reasonFell"));
        EXPECT_FALSE(Active("Levelfinish"));
        if (c.lost) {
            EXPECT_EQ(ADManager::currentAD, ADManager::ADName::ShowWinAndLose);
        }
        world.ClearScene();
        // Forgets the advert of a lost case, so that no later case can pass on it.
        ADManager::ResetShared();
    }
}

TEST_F(CourseControllerTest, ComingUpToAKickerTheReadoutJudgesTheSpeedItWants) {
    Ramps_Menu* r = Ramp();
    // Each entry holds a place as x and z, a heading and the speed wanted there. From z 0 the
    // third is the nearest, 20 m on, but it heads along -Z against the car, so the first one's 12
    // is shown. The second is ignored from 340 m and shown from 100 m, so the reach lies somewhere
    // between.
    r->takeOffs = {{{0, 50}, {0, 1}, 12.0f}, {{0, 400}, {0, 1}, 16.0f}, {{8, 20}, {0, -1}, 14.0f}};
    auto* readout = world.CreateObject("SpeedReadout")->AddComponent<SpeedReadout>();
    r->readout = readout->HandleAs<SpeedReadout>();
    struct Case {
        const char* what;
        float z;
        float wanted;  // 0: none shown
    } cases[] = {
        {"50 m before the first, with one behind a turn coming the other way", 0, 12.0f},
        {"past the first, the next 340 m off: too far to show", 60, 0},
        {"within reach of the second", 300, 16.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        car->transform().SetPosition({0, 1, c.z});
        Frames(1);
        EXPECT_FLOAT_EQ(readout->wantedSpeed, c.wanted);
    }
    // The same place has just given 16, so the 0 below can come only from the result.
    car->transform().SetPosition({0, 1, 300});
    mission_failed::m_failed = true;
    Frames(1);
    EXPECT_FLOAT_EQ(readout->wantedSpeed, 0) << "with its result the level judges no jump";
}

TEST_F(CourseControllerTest, OfflineTheRampSkipTurnsOffYetStillRequestsItsVideo) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        Online(online);
        Ramps_Menu* r = Ramp();
        mission_failed::m_failed = true;
        Frames(1);
        r->NetConnetWin();
        EXPECT_EQ(r->win->interactable, online);
        EXPECT_EQ(ADManager::currentAD, ADManager::ADName::ShowVideo_SkipLevel);
        // The host reports the watched video as a message, which the message system handles while
        // the next frame runs.
        HostBridge::SendMessage("ADManager", "Video_CallBack", "");
        Frames(1);
        // The fail flag is still up here, so the skip has to turn the lost level into a won one
        // and keep the flag from bringing Gameover back.
        EXPECT_TRUE(Active("Levelfinish"));
        EXPECT_FALSE(Active("Gameover"));
        EXPECT_EQ(Prefs::GetInt("ramps_3", 0), 1);
        world.ClearScene();
        mission_failed::m_failed = false;
        // Taken back so that the offline round has to store its own win.
        Prefs::SetInt("ramps_3", 0);
    }
}

// The diagonal that misses runs along y = x + 0.25: while x goes from -0.1 to 0.1, y goes from
// 0.15 to 0.35, above the square. Its ends lie on opposite sides of the square on both axes, so
// comparing the ends axis by axis would wrongly report a crossing. Equal ends are a car that did
// not move, judged as a single point.
TEST(PathCrossesSquare, TestsTheWayTravelledAgainstTheSquareStrictly) {
    struct Case {
        Vec2 a, b;
        bool crosses;
    } cases[] = {
        {{0, -5}, {0, 5}, true},          // straight through
        {{0.05f, -5}, {0.05f, 5}, true},
        {{0.1f, -5}, {0.1f, 5}, false},   // along the edge: strictly inside only
        {{-5, -5}, {5, 5}, true},         // diagonally through the centre
        {{-5, -4.75f}, {5, 5.25f}, false},  // a diagonal that misses the corner
        {{0.02f, 0.03f}, {0.02f, 0.03f}, true},  // standing inside
        {{0.2f, 0}, {0.2f, 0}, false},    // standing outside
        {{0, -5}, {0, -0.2f}, false},     // stops short
    };
    for (const Case& c : cases) {
        // The square is centred on the origin and reaches 0.1 each way, so the path that stops at
        // -0.2 ends 0.1 before its edge.
        EXPECT_EQ(PathCrossesSquare(c.a, c.b, {0, 0}, 0.1f), c.crosses)
            << "(" << c.a.x << ", " << c.a.y << ") -> (" << c.b.x << ", " << c.b.y << ")";
    }
}
