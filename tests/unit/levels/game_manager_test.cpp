/*
 * Plays parking levels through their controller and checks the result it shows, stores, pays for
 * and requests adverts for. Level() builds the scene and runs the frame that starts the
 * controller, Park() puts the car in the bay, and the frames after that let the controller judge
 * it. A recording host notes the calls made to the platform, and Report() sends back the message
 * that a video was watched. The selected level, the crash flag, the preferences and the host are
 * shared by the whole process, so they are set before each test, and tests that build several
 * levels clear the scene in between.
 */
#include <gtest/gtest.h>

#include "../physics/physics_fixture.h"
#include "ads/ad_manager.h"
#include "controls/button_ic.h"
#include "levels/game_manager.h"
#include "levels/level_buttons.h"
#include "platform/host/host.h"
#include "platform/log/log.h"
#include "platform/store/settings_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "track/track_triggers.h"

using namespace vd;

namespace {

// Keeps the name of each call in order and drops the arguments, so a test can check which advert
// was requested and how often. It reports no video by itself; that takes Report().
class RecordingHost : public Host {
public:
    std::vector<std::string> calls;
    HostCallResult Call(std::string_view method, const std::vector<std::string>&) override {
        calls.emplace_back(method);
        return {};
    }
};

// Holds the body at a set velocity, as a car rolling through the bay would.
class Roll : public Component {
public:
    Vec3 velocity{0};
    bool hold = false;
    // Sets the velocity again on each physics step, so the car keeps rolling even after Park() has
    // stopped it.
    void FixedUpdate() override {
        if (hold) GetComponent<Rigidbody>()->SetVelocity(velocity);
    }
};

class GameManagerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Prefs::Use(&store);
        auto h = std::make_unique<RecordingHost>();
        // The bridge takes ownership on the next line, so the pointer is taken before the move and
        // is good only while this host stays installed.
        host = h.get();
        HostBridge::Install(std::move(h));
        // Messages wait in the bridge and not in the fixture, so one left by an earlier test could
        // reach this one.
        HostBridge::ClearMessages();
        ADManager::ResetShared();
        engine.AddSystem(&messages);
        SceneManager::ClearRegistry();
        SceneManager::Register("Menu", 0, [](World&) {});
        SceneManager::Register("SelectParking", 2, [](World&) {});
        // Parking has no build index, so the tests recognise it by name and the menu by its index
        // 0.
        SceneManager::Register("Parking", SceneManager::kNoBuildIndex, [](World&) {});
        // The stars of this level are stored under p_6.
        Level_Park::selectedLeveL_park = 6;
        // A test may end with this flag raised, so it goes down before the next level is built.
        CollisionDetect::gameOver = false;
        GameManager::EndGameState = false;
        Log::ClearCaptured();
    }
    void TearDown() override {
        world.ClearScene();
        HostBridge::Install(nullptr);
        ADManager::ResetShared();
        Prefs::Use(nullptr);
        SceneManager::ClearRegistry();
        SceneManager::Reset();
        Level_Park::selectedLeveL_park = -1;
        PhysicsTest::TearDown();
    }
    GameObject* Panel(const char* name) {
        GameObject* o = world.CreateObject(name);
        o->SetActive(false);
        return o;
    }
    // A level: ground, the bay at (10, 0, 20), a weightless car held far from it, the panels.
    void Level(float pinTime = 0, int reward = 0) {
        Ground();
        finish = world.CreateObject("finish");
        finish->transform().SetPosition({10, 0, 20});
        car = Box("Car_0", {-20, 1, -20}, {1.8f, 1.2f, 4.2f});
        car->SetTag("Player");
        auto* rb = car->AddComponent<Rigidbody>();
        // Without gravity the body stays at the height it is placed at and has no fall to settle
        // from, so it is still at once.
        rb->useGravity = false;
        roll = car->AddComponent<Roll>();
        // A pinTime or reward of 0 leaves its object out, so that the controller falls back on its
        // own values.
        if (pinTime > 0) {
            GameObject* pin = Box("pin", {50, 1, 50}, {1, 1, 1}, true);
            pin->AddComponent<DestroyPin>()->timer = pinTime;
        }
        if (reward > 0) world.CreateObject("content")->AddComponent<LevelMoney>()->levelMoney = reward;
        GameObject* canvas = world.CreateObject("ui");
        gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->car = car->handle();
        gm->Levelfinish = Panel("Levelfinish")->handle();
        gm->Gameover = Panel("Gameover")->handle();
        gm->reasonCrashed = Panel("reasonCrashed")->handle();
        gm->reasonTime = Panel("reasonTime")->handle();
        for (int i = 0; i < 3; ++i) gm->stars[static_cast<std::size_t>(i)] = Panel(("stars" + std::to_string(i + 1)).c_str())->handle();
        gm->Control = world.CreateObject("Control")->handle();
        auto* bar = world.CreateObject("timeBar", canvas)->AddComponent<UiImage>();
        gm->time = bar->HandleAs<UiImage>();
        gm->giveMoney = world.CreateObject("giveMoney", canvas)->AddComponent<Text>()->HandleAs<Text>();
        gm->bonus = world.CreateObject("NetConnetBonus", canvas)->AddComponent<Button>()->HandleAs<Button>();
        // Runs only when the handles are all filled in; in this frame the controller reads the pin
        // and the content.
        Frames(1);
    }
    // Puts the car's centre 1 m above the bay's, shifted by the offset, and stops it. This decides
    // nothing yet: the controller judges the car in a following frame.
    void Park(Vec3 offset = {0, 0, 0}) {
        car->transform().SetPosition(finish->transform().position() + Vec3(0, 1, 0) + offset);
        car->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    }
    bool Active(const char* name) { return world.FindPath(name, true)->activeSelf(); }
    int Money() { return Prefs::GetInt("money", 17500); }
    // Each panel stands for a whole rating, stars1 for one star up to stars3 for three. Gives the
    // number of the first active one, or 0 while no rating shows.
    int Shown() {
        for (int i = 0; i < 3; ++i) {
            if (gm->stars[static_cast<std::size_t>(i)]->activeSelf()) return i + 1;
        }
        return 0;
    }
    // Plays the host's part after a video: the message is sent, and one frame lets the message
    // system deliver it.
    void Report() {
        HostBridge::SendMessage("ADManager", "Video_CallBack", "");
        Frames(1);
    }

    SettingsStore store{""};
    RecordingHost* host = nullptr;
    HostMessageSystem messages{world};
    GameObject* car = nullptr;
    GameObject* finish = nullptr;
    Roll* roll = nullptr;
    GameManager* gm = nullptr;
};

}  // namespace

TEST_F(GameManagerTest, LevelTimeAndRewardComeFromThePinAndTheContent) {
    Level(60, 375);
    EXPECT_FLOAT_EQ(gm->timer, 60);
    EXPECT_EQ(gm->levelMoney, 375);
    // Takes the first pin and content away, so the second controller finds neither.
    world.ClearScene();
    Level();
    EXPECT_FLOAT_EQ(gm->timer, 90) << "no pin: 90 seconds";
    EXPECT_EQ(gm->levelMoney, 100) << "no reward in the content: 100 coins";
}

TEST_F(GameManagerTest, StarsFollowTheSecondsLeftWithStrictThresholds) {
    struct Case { float secondsLeft; int stars; };
    // More than 20 seconds left gives three stars, more than 6 gives two, and the rest one;
    // exactly 20 or 6 falls to the lower count.
    const Case cases[] = {{30, 3}, {20.01f, 3}, {20, 2}, {15, 2}, {6.01f, 2}, {6, 1}, {4, 1}};
    for (const Case& c : cases) {
        world.ClearScene();
        Level();
        Frames(50);  // a second of driving about
        gm->timer2 = c.secondsLeft;  // the frame's checks read the seconds left before it counts down
        Park();
        Frames(1);
        EXPECT_EQ(Shown(), c.stars) << c.secondsLeft << " s left";
        // The store is kept between cases, so going from 3 down to 2 and 1 also shows that a
        // later, worse result replaces a better one.
        EXPECT_EQ(Prefs::GetInt("p_6", 0), c.stars);
        EXPECT_TRUE(Active("Levelfinish"));
        EXPECT_FALSE(Active("Control"));
    }
}

TEST_F(GameManagerTest, ParkingTakesSecondsLeftFromTheClock) {
    Level();
    Frames(50 * 60);  // 60 s gone, 30 left
    Park();
    Frames(2);
    EXPECT_EQ(Shown(), 3);
    // The clock had 90 seconds and lost 60, and the level's own 100 coins bring 17500 to 17600.
    EXPECT_NEAR(gm->timer2, 30, 0.1);
    EXPECT_EQ(Money(), 17600);
    EXPECT_EQ(world.FindPath("giveMoney", true)->GetComponent<Text>()->text(), "100");
    EXPECT_TRUE(Log::CapturedContains("胜利失败YS"));
    ASSERT_FALSE(host->calls.empty());
    EXPECT_EQ(host->calls.back(), "ShowWinAndLose");
}

TEST_F(GameManagerTest, TheCarMustStandStillInsideTheBay) {
    Level();
    // Just within the 0.8 allowed on x and z. Ten frames at 0.15 move the car by 0.03 m, to about
    // -0.76 on z, so it stays inside and only its speed holds back the win.
    Park({0.79f, 0, -0.79f});
    roll->velocity = {0, 0, 0.15f};
    roll->hold = true;
    Frames(10);
    EXPECT_FALSE(Active("Levelfinish")) << "rolling at 0.15 does not win";
    roll->velocity = {0, 0, 0.05f};
    // Roll is still holding, so it puts the 0.05 back after Park() has zeroed the speed.
    Park({0.5f, 0, 0});
    Frames(2);
    EXPECT_TRUE(Active("Levelfinish")) << "below 0.1 it wins";

    // Along Z the body comes back from the physics step a float's width off, so that case sits a hair past.
    for (Vec3 off : {Vec3(0.8f, 0, 0), Vec3(0, 0, 0.801f), Vec3(-0.81f, 0, 0.2f)}) {
        world.ClearScene();
        Level();
        // The new level's Roll is not holding, so the car stands still and only its place can
        // refuse the win.
        Park(off);
        Frames(5);
        EXPECT_FALSE(Active("Levelfinish")) << "0.8 off on an axis is outside: " << off.x << "," << off.z;
        EXPECT_FALSE(GameManager::EndGameState);
    }
}

TEST_F(GameManagerTest, APinOfSixtySecondsEmptiesTheBarAndLosesOnTime) {
    Level(60);
    Frames(50 * 59);
    EXPECT_FALSE(Active("Gameover"));
    // One second of sixty is left, about 0.017 of the bar; the 0.01 allowed is 0.6 seconds. The
    // two seconds that follow pass the end.
    EXPECT_NEAR(gm->time->fillAmount, 1.0f / 60.0f, 0.01f);
    Frames(50 * 2);
    EXPECT_TRUE(Active("Gameover"));
    EXPECT_TRUE(Active("reasonTime"));
    EXPECT_FALSE(Active("reasonCrashed"));
}

TEST_F(GameManagerTest, ACrashBeatsAnEmptyBarAndAWinInTheSameFrameEndsTheLevelOnce) {
    Level();
    CollisionDetect::gameOver = true;
    gm->time->fillAmount = 0;
    Frames(1);
    EXPECT_TRUE(Active("reasonCrashed"));
    EXPECT_FALSE(Active("reasonTime"));

    world.ClearScene();
    CollisionDetect::gameOver = false;
    Level();
    gm->time->fillAmount = 0;  // the bar runs out in the frame the car stops in the bay
    // Emptied so that the count below holds just the calls of the deciding frame: one result, one
    // advert.
    host->calls.clear();
    Park();
    Frames(1);
    EXPECT_TRUE(Active("Levelfinish"));
    EXPECT_FALSE(Active("Gameover")) << "one result per level";
    EXPECT_EQ(host->calls.size(), 1u);
}

TEST_F(GameManagerTest, NextLevelGoesOnUntilTheLastLevelThenHome) {
    // Makes Parking the active scene, so the check after NextLevel() shows that the game stays in
    // it.
    SceneManager::LoadScene("Parking");
    Frames(1);
    Level();
    gm->NextLevel();
    EXPECT_EQ(Level_Park::selectedLeveL_park, 7);
    EXPECT_EQ(host->calls.back(), "ShowRestart");
    EXPECT_TRUE(Log::CapturedContains("重新开始YS"));
    // Gives the requested scene load time to go through before the active scene is read.
    Frames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Parking");

    world.ClearScene();
    Level();
    // 39 is the last level: there is no 40 to go on to, so the selection stays and the menu is
    // loaded instead.
    Level_Park::selectedLeveL_park = 39;
    host->calls.clear();
    Log::ClearCaptured();
    gm->NextLevel();
    EXPECT_TRUE(host->calls.empty()) << "no advert after the last level";
    EXPECT_FALSE(Log::CapturedContains("重新开始YS"));
    Frames(2);
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 0);
    EXPECT_EQ(Level_Park::selectedLeveL_park, 39);
}

TEST_F(GameManagerTest, TheDoubleRewardPaysOnceEvenIfTheHostReportsTwice) {
    Level(0, 100);
    Park();
    Frames(2);
    ASSERT_EQ(Money(), 17600);
    gm->NetConnetBonus();
    EXPECT_EQ(host->calls.back(), "ShowVideo_DoubleReward");
    EXPECT_EQ(Money(), 17600) << "nothing until the video is watched";
    Report();
    // The second report must add nothing. 17600 and one more reward of 100 make 17700; paying
    // twice would make 17800.
    Report();
    EXPECT_EQ(Money(), 17700);
    EXPECT_EQ(world.FindPath("giveMoney", true)->GetComponent<Text>()->text(), "200");
    EXPECT_FALSE(gm->bonus->interactable);
}

TEST_F(GameManagerTest, SkippingALostLevelStoresOneStarOverThree) {
    // A better result from before, to show that the skip overwrites it and does not keep the
    // higher count.
    Prefs::SetInt("p_6", 3);
    Level(0, 250);
    CollisionDetect::gameOver = true;
    Frames(1);
    ASSERT_TRUE(Active("Gameover"));
    gm->NetConnetWin();
    EXPECT_EQ(host->calls.back(), "ShowVideo_SkipLevel");
    EXPECT_TRUE(Log::CapturedContains("跳过关卡视频"));
    // The crash flag is still up while the report is handled, so the win must replace the lost
    // result and not be undone by the flag. The skip also pays the level's 250 coins.
    Report();
    EXPECT_EQ(Prefs::GetInt("p_6", 0), 1);
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(Active("Levelfinish"));
    EXPECT_FALSE(Active("Gameover"));
    EXPECT_EQ(Money(), 17750);
}

// A result found while the pause menu shows takes the menu's place: the clock runs again for the
// panel's exits, and the menu's Continue cannot bring the driving panel back over the result.
TEST_F(GameManagerTest, AResultWhilePausedClosesThePauseAndKeepsTheDrivingPanelHidden) {
    Level();
    auto* buttons = world.CreateObject("Canvas")->AddComponent<button_ic>();
    // The pause menu and the level controller are given the same driving panel, so either could
    // show it against the other's wish.
    buttons->control = gm->Control;
    buttons->pauseObje = Panel("pauseObje")->handle();
    buttons->Pause();
    ASSERT_TRUE(buttons->paused());
    ASSERT_EQ(Time::timeScale(), 0);
    Park();
    // This frame runs with the time scale at 0, so finding the win must not depend on the game
    // clock moving.
    Frames(1);
    EXPECT_TRUE(Active("Levelfinish"));
    EXPECT_FALSE(buttons->paused());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Active("Control"));
    // Nor does the pause key open the menu behind the panel.
    buttons->Pause();
    EXPECT_FALSE(buttons->paused());
    EXPECT_EQ(Time::timeScale(), 1);
}
