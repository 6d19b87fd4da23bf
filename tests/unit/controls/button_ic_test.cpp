/*
 * Presses the in-car panel's handlers on button_ic, directly or through keyboard_gamepad with
 * simulated keys and pad, and checks what reaches the car, lamps, clock, sound and log. Each test
 * starts from a scene in which no frame has run, so it can change settings or wiring before the
 * first Frames call lets the panel start up. Much of the outcome sits in static values, such as
 * the VehicleInputBridge pedals and steer::wheelAngle, which outlive a scene. The fixture
 * therefore resets them both before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../vehicle/vehicle_fixture.h"
#include "ads/ad_manager.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "controls/button_ic.h"
#include "controls/gear_box.h"
#include "controls/keyboard_gamepad.h"
#include "controls/ok_kontrol.h"
#include "controls/steer.h"
#include "controls/vehicle_input_bridge.h"
#include "platform/log/log.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tween.h"
#include "content/sound_bank.h"

using namespace vd;

namespace {

// A level with the default road car tagged "Player" and a panel's handlers wired to plain
// objects standing in for the lamps, icons, wipers and panels.
class ButtonIcTest : public VehicleTest {
protected:
    // Builds the scene but steps no frame, so a test can still store a setting or attach a sound
    // source before the level start reads it.
    void SetUp() override {
        VehicleTest::SetUp();
        engine.AddSystem(&tweens);
        ADManager::ResetShared();
        Log::ClearCaptured();
        ResetShared();
        carObject->SetTag("Player");
        GameObject* o = world.CreateObject("InCarButtons");
        bi = o->AddComponent<button_ic>();
        // The first entry spells out std::pair so that the list's element type can be deduced; the
        // bare braces after it convert to that type. Each field receives the handle of a new
        // object with the given name, and the tests later look the object up by that name.
        for (auto [field, name] : {std::pair{&bi->control, "Control"}, {&bi->pauseObje, "pauseObje"},
                                   {&bi->stop, "stop"}, {&bi->rightSignal, "rightSignal"},
                                   {&bi->leftSignal, "leftSignal"}, {&bi->signalRightImg, "signalRightImg"},
                                   {&bi->signalLeftImg, "signalLeftImg"}, {&bi->signalAllImg, "signalAllImg"},
                                   {&bi->signalAllInterior, "signalAllInterior"}, {&bi->wiperL, "wiperL"},
                                   {&bi->wiperR, "wiperR"}}) {
            *field = world.CreateObject(name)->handle();
        }
        bi->pauseObje->SetActive(false);
        // The lamps and icons start dark, so a test that finds one lit knows a handler lit it.
        for (const char* name : {"stop", "rightSignal", "leftSignal", "signalRightImg", "signalLeftImg",
                                 "signalAllImg", "signalAllInterior"}) {
            world.FindPath(name)->SetActive(false);
        }
        // Nothing here hands the selector objects or the lever to bi: it has to find them itself
        // at level start, so they must exist, with their tags, before the first frame.
        GameObject* d = world.CreateObject("Vites_D");
        d->SetTag("vitesd");
        GameObject* r = world.CreateObject("Vites_R");
        r->SetTag("vitesr");
        GameObject* gear = world.CreateObject("manuelGear");
        gear->SetTag("manuelGear");
    }
    // Undoes what a test may leave behind: a clock stopped at 0, paused sound, a changed volume or
    // a stored gear setting. Tweens are killed before the scene is cleared, so none goes on moving
    // an object that is gone.
    void TearDown() override {
        Time::SetTimeScale(1);
        Audio::SetPaused(false);
        Audio::SetListenerVolume(1);
        Prefs::SetFloat("sound", 0.5f);
        Prefs::SetInt("manuelGear", 0);
        ResetShared();
        Tween::KillAll();
        ADManager::ResetShared();
        world.ClearScene();
        VehicleTest::TearDown();
    }
    // These are statics, so a pedal left at 1 or a turned wheel would otherwise carry over into
    // the next test.
    static void ResetShared() {
        VehicleInputBridge::gaz = VehicleInputBridge::fren = VehicleInputBridge::elFreni = VehicleInputBridge::brake = 0;
        steer::wheelAngle = 0;
        GearBox::manuelGear = 0;
        button_ic::frenDurumu = false;
    }
    // The true argument is needed because most lookups here are for objects that may be switched
    // off.
    bool Active(const char* name) { return world.FindPath(name, true)->activeSelf(); }
    int Count(const std::string& line) {
        int n = 0;
        // Adds 1 for each captured line that equals the text exactly; a line that merely contains
        // it does not count.
        for (const std::string& l : Log::Captured()) n += l == line;
        return n;
    }

    // SetUp gives the engine this object's address, so it has to live as long as the fixture and
    // not just for the length of SetUp.
    TweenSystem tweens;
    button_ic* bi = nullptr;
};

// Relies on the stored manuelGear being 0, the value TearDown puts back; any other value would
// show the lever instead of Vites_D.
TEST_F(ButtonIcTest, LevelStartFindsTheCarAndTheSelectorAndHidesR) {
    Frames(1);
    EXPECT_EQ(bi->car.get(), car);
    EXPECT_TRUE(Active("Vites_D"));
    EXPECT_FALSE(Active("Vites_R"));
    EXPECT_FALSE(Active("manuelGear"));
    EXPECT_FALSE(bi->isManuel);
}

TEST_F(ButtonIcTest, PedalFollowsDirectionAndGearOnlyAtTheNextPress) {
    struct Case {
        const char* name;
        bool manual;
        bool reverse;
        int gear;
        int gaz, fren;
    };
    // The columns are name, manual, reverse, gear, then the expected gaz and fren. In automatic
    // only the reverse flag decides; in manual only the gear's sign does. Gear 5 gives gaz 1, gear
    // -1 gives fren 1, and gear 0 presses neither.
    const Case cases[] = {
        {"drive", false, false, 0, 1, 0},  {"reverse", false, true, 0, 0, 1},  {"gear 1", true, false, 1, 1, 0},
        {"gear 5", true, false, 5, 1, 0},  {"gear R", true, false, -1, 0, 1}, {"neutral", true, false, 0, 0, 0},
    };
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bi->isManuel = c.manual;
        bi->vitesDurumu = c.reverse;
        GearBox::manuelGear = c.gear;
        bi->Gaz();
        EXPECT_EQ(VehicleInputBridge::gaz, c.gaz);
        EXPECT_EQ(VehicleInputBridge::fren, c.fren);
        // Release clears both values, whichever of them the press had set.
        bi->Gaz_Cek();
        EXPECT_EQ(VehicleInputBridge::gaz, 0);
        EXPECT_EQ(VehicleInputBridge::fren, 0);
    }
    // A change of direction leaves a held pedal alone.
    bi->isManuel = false;
    bi->vitesDurumu = false;
    bi->Gaz();
    // Pressing the D selector switches to reverse: vitesDurumu goes from false to true, the same
    // value as in the table's reverse case. The pedal pressed before it still reads as gaz.
    bi->Vites_D();
    EXPECT_TRUE(bi->vitesDurumu);
    EXPECT_EQ(VehicleInputBridge::gaz, 1);
    EXPECT_EQ(VehicleInputBridge::fren, 0);
}

TEST_F(ButtonIcTest, AnyNonzeroManualSettingShowsTheLever) {
    // Ending on 0 also shows that the lever goes away again after it has been in use.
    for (int stored : {1, 2, -3, 0}) {
        SCOPED_TRACE(stored);
        // Each level start finds the selector and the lever shown, as a scene builds them.
        for (const char* name : {"Vites_D", "Vites_R", "manuelGear"}) world.FindPath(name, true)->SetActive(true);
        Prefs::SetInt("manuelGear", stored);
        // Called by hand to replay the level start within one scene; no frame has run, so this is
        // the only caller so far.
        bi->Start();
        EXPECT_EQ(bi->isManuel, stored != 0);
        EXPECT_EQ(Active("manuelGear"), stored != 0);
        EXPECT_EQ(Active("Vites_D"), stored == 0);
        EXPECT_FALSE(Active("Vites_R"));
    }
}

// The lamp changes inside the handler itself, but the bridge's brake value only follows on the
// next frame. That is why the lamp is checked before stepping and the brake after.
TEST_F(ButtonIcTest, BrakePedalIsCopiedEveryFrameAndLightsTheStopLamp) {
    Frames(1);
    bi->Fren();
    EXPECT_TRUE(Active("stop"));
    Frames(1);
    EXPECT_EQ(VehicleInputBridge::brake, 1);
    bi->Fren_Cek();
    EXPECT_FALSE(Active("stop"));
    Frames(1);
    EXPECT_EQ(VehicleInputBridge::brake, 0);
}

TEST_F(ButtonIcTest, IndicatorsAndHazardAreExclusiveAndBlinkIn04sSteps) {
    Frames(1);
    bi->SignalRight();
    EXPECT_TRUE(Active("rightSignal"));
    EXPECT_TRUE(Active("signalRightImg"));
    // Looked at half way through each 0.4 s phase.
    Seconds(0.6);
    // Lit at 0 s, dark from 0.4 s, lit again from 0.8 s: 0.6 s and 1.0 s both fall mid-phase,
    // where a frame of drift cannot change the answer.
    EXPECT_FALSE(Active("rightSignal"));
    EXPECT_FALSE(Active("signalRightImg"));
    Seconds(0.4);
    EXPECT_TRUE(Active("rightSignal"));

    bi->SignalAll();
    EXPECT_FALSE(bi->buttonPressedRight);
    EXPECT_TRUE(bi->buttonPressedAll);
    EXPECT_FALSE(Active("signalRightImg"));
    // The hazard starts its own blink, so this wait moves the checks to the middle of its phases.
    Seconds(0.2);
    // Both lamps and the hazard icon together, the dashboard lamp steady.
    for (int blink = 0; blink < 3; ++blink) {
        // Takes whichever phase it finds and then requires the opposite 0.4 s later, so the test
        // does not depend on whether the hazard starts lit or dark.
        bool lit = Active("rightSignal");
        EXPECT_EQ(Active("leftSignal"), lit);
        EXPECT_EQ(Active("signalAllImg"), lit);
        EXPECT_TRUE(Active("signalAllInterior"));
        Seconds(0.4);
        EXPECT_NE(Active("rightSignal"), lit);
    }

    bi->SignalLeft();
    EXPECT_FALSE(bi->buttonPressedAll);
    EXPECT_TRUE(bi->buttonPressedLeft);
    EXPECT_FALSE(Active("signalAllInterior"));
    EXPECT_FALSE(Active("rightSignal"));
    EXPECT_TRUE(Active("leftSignal"));
    // A second press of the same button switches the signal off.
    bi->SignalLeft();
    EXPECT_FALSE(bi->buttonPressedLeft);
    // Longer than two 0.4 s phases, so a blink step still pending would have run and relit a lamp
    // by now.
    Seconds(1);
    for (const char* lamp : {"rightSignal", "leftSignal", "signalLeftImg", "signalAllImg", "signalAllInterior"}) {
        EXPECT_FALSE(Active(lamp)) << lamp;
    }
}

// Play adds up to 50 + 45 = 95 s, which passes 30, 60 and 90 and so gives three lines. Had the 40
// s in the menu counted, 135 s would have given four.
TEST_F(ButtonIcTest, PauseHoldsTheThirtySecondTick) {
    Frames(1);
    Log::ClearCaptured();
    Seconds(50);
    bi->Pause();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(Active("Control"));
    EXPECT_TRUE(Active("pauseObje"));
    Seconds(40);  // in the menu: no play
    bi->Continue();
    EXPECT_TRUE(Active("Control"));
    Seconds(45);
    EXPECT_EQ(Count("30sYS"), 3);
    EXPECT_EQ(ADManager::currentAD, ADManager::ADName::Show30sYS);
}

TEST_F(ButtonIcTest, ContinueWithoutAPauseMenuDoesNothing) {
    Frames(1);
    bi->pauseObje = {};
    // Stopped beforehand so that a Continue that did act would show up as the clock running again.
    Time::SetTimeScale(0);
    bi->Continue();
    EXPECT_EQ(Time::timeScale(), 0);
}

// Unlike Pause, this leaves the driving panel on screen.
TEST_F(ButtonIcTest, TogglePauseFlipsOnlyTheClock) {
    Frames(1);
    bi->TogglePause();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(Active("Control"));
    bi->TogglePause();
    EXPECT_EQ(Time::timeScale(), 1);
}

// The arm's pose against rest plus a sweep of z degrees: 1 when they match.
float Match(const Transform& t, Vec3 rest, float z) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // the absolute value is needed because q and -q are the same rotation. A result above 0.9999
    // means within about 1.6 degrees, above 0.9998 within about 2.3.
    return std::fabs(glm::dot(t.localRotation(), EulerDegrees({rest.x, rest.y, z})));
}

TEST_F(ButtonIcTest, WipersSweepAndParkForGood) {
    Frames(1);
    Transform& arm = bi->wiperL->transform();
    Transform& right = bi->wiperR->transform();
    arm.SetLocalEulerAngles({10, 20, 30});  // wherever: switching on puts them back first
    bi->WiperOn();
    EXPECT_GT(Match(arm, {-32, -10, 0}, 0), 0.9999f);
    // Each wait counts from the previous check, so the times are 0.5, 1.0, 1.5, 2.0 and 2.25 s.
    // The arm moves evenly at 80 degrees a second, one second out and one back, and the last row
    // shows it setting out again.
    const struct {
        double after;
        float z;
    } sweep[] = {{0.5, 40}, {0.5, 80}, {0.5, 40}, {0.5, 0}, {0.25, 20}};
    for (const auto& s : sweep) {
        Seconds(s.after);
        EXPECT_GT(Match(arm, {-32, -10, 0}, s.z), 0.9998f) << s.z;
        EXPECT_GT(Match(right, {-44, -10, 0}, s.z), 0.9998f) << s.z;
    }
    // Switched off at about 20 degrees, mid-sweep, so the arm has to travel back to rest rather
    // than stop where it is.
    bi->WiperOff();
    Seconds(1.1);
    EXPECT_GT(Match(arm, {-32, -10, 0}, 0), 0.9999f);
    Seconds(1.5);  // the sweep does not come back
    EXPECT_GT(Match(arm, {-32, -10, 0}, 0), 0.9999f);
    EXPECT_GT(Match(right, {-44, -10, 0}, 0), 0.9999f);
}

TEST_F(ButtonIcTest, HornOverlapsItselfAndTheIndicatorTicksOnlyWhileASignalIsOn) {
    RegisterSoundBank();
    auto* horn = bi->gameObject().AddComponent<AudioSource>();
    auto* ticks = bi->gameObject().AddComponent<AudioSource>();
    ticks->clip = AudioClip::Builtin("indicator");
    ticks->SetLoop(true);
    bi->Horn = horn->HandleAs<AudioSource>();
    bi->HornClip = AudioClip::Builtin("horn");
    bi->signalSource = ticks->HandleAs<AudioSource>();
    Frames(1);
    bi->CarHorn();
    bi->CarHorn();
    // The second press adds another one-shot and does not replace the first.
    EXPECT_EQ(horn->oneShotCount(), 2);
    bi->SignalLeft();
    EXPECT_TRUE(ticks->isPlaying());
    // Going from the left indicator to the hazard keeps the ticking alive; only the next press,
    // which leaves no signal on, stops it.
    bi->SignalAll();
    EXPECT_TRUE(ticks->isPlaying());
    bi->SignalAll();
    EXPECT_FALSE(ticks->isPlaying());
}

TEST_F(ButtonIcTest, PauseHoldsAllSoundAndLevelStartAppliesTheStoredVolume) {
    // Stored before the first frame because the level start reads it.
    Prefs::SetFloat("sound", 0.2f);
    Frames(1);
    EXPECT_NEAR(Audio::listenerVolume(), 0.2f, 1e-6f);
    bi->Pause();
    EXPECT_TRUE(Audio::paused());
    bi->Continue();
    EXPECT_FALSE(Audio::paused());
}

// Three pairs of buttons cover four switches: the ESP pair sets both steeringLimit and
// steeringAssist.
TEST_F(ButtonIcTest, AidsSwitchTheCar) {
    Frames(1);
    bi->TCSoff();
    bi->ABSoff();
    bi->ESPoff();
    EXPECT_FALSE(car->tractionControl);
    EXPECT_FALSE(car->brakeAssist);
    EXPECT_FALSE(car->steeringLimit);
    EXPECT_FALSE(car->steeringAssist);
    bi->TCSon();
    bi->ABSon();
    bi->ESPon();
    EXPECT_TRUE(car->tractionControl && car->brakeAssist && car->steeringLimit && car->steeringAssist);
}

TEST_F(ButtonIcTest, KeyboardReachesTheSameValuesAsTheButtons) {
    Frames(1);
    auto* keys = bi->gameObject().AddComponent<keyboard_gamepad>();
    (void)keys;
    // Clearing the edges after the step makes a press count as new for one frame only, while the
    // key itself stays down.
    auto frame = [&](Key k, bool down) {
        Input::SetKey(k, down);
        Frames(1);
        Input::ClearEdges();
    };
    const struct {
        Key key;
        std::int32_t* value;
    } pedals[] = {{Key::Up, &VehicleInputBridge::gaz}, {Key::W, &VehicleInputBridge::gaz},
                  {Key::Down, &VehicleInputBridge::brake}, {Key::S, &VehicleInputBridge::brake},
                  {Key::Space, &VehicleInputBridge::elFreni}};
    for (const auto& p : pedals) {
        SCOPED_TRACE(KeyName(p.key));
        frame(p.key, true);
        // The brake takes a further step, from the panel's flag to the bridge, so a second frame
        // keeps the check independent of which component updates first.
        Frames(1);
        EXPECT_EQ(*p.value, 1);
        frame(p.key, false);
        Frames(1);
        EXPECT_EQ(*p.value, 0);
    }
}

// The keys place the wheel: a short press is a small angle that stays, the other key brings it
// back to the centre and rests there, and only a fresh press goes on past it. The on-screen
// wheel's own return to the centre leaves the placed angle alone.
TEST_F(ButtonIcTest, SteeringKeysPlaceTheWheelAndHoldIt) {
    bi->gameObject().AddComponent<keyboard_gamepad>();
    bi->gameObject().AddComponent<steer>();
    Frames(1);
    // The extra frame after release lets the key's going up be seen before the angle is read.
    auto hold = [&](Key k, double seconds) {
        Input::SetKey(k, true);
        Seconds(seconds);
        Input::SetKey(k, false);
        Frames(1);
    };
    hold(Key::Left, 0.1);
    float small = steer::wheelAngle;
    EXPECT_GT(small, 5);
    EXPECT_LT(small, 40);
    Seconds(2);
    // Exactly equal: two seconds without a key must not move the wheel at all, even with the steer
    // component present.
    EXPECT_EQ(steer::wheelAngle, small);
    hold(Key::A, 0.75);
    EXPECT_GT(steer::wheelAngle, 400);
    hold(Key::Left, 0.5);
    // 500 is the end of the wheel's travel; holding the key longer adds nothing.
    EXPECT_EQ(steer::wheelAngle, 500);
    // Two seconds is far more than the way back from 500 needs, so stopping at exactly 0 shows the
    // hold at the centre. Left is positive and right negative.
    hold(Key::Right, 2);
    EXPECT_EQ(steer::wheelAngle, 0);
    hold(Key::D, 0.1);
    EXPECT_LT(steer::wheelAngle, -5);
    EXPECT_GT(steer::wheelAngle, -40);
}

// A result takes the driving panel away: the keys let go of what they hold as fingers do, the
// pause key leaves the result alone, and keys still held when the panel comes back (or when a
// new level starts) count only once pressed anew.
TEST_F(ButtonIcTest, KeysLetGoWhenThePanelGoesAndCountAgainOnlyWhenPressedAnew) {
    bi->gameObject().AddComponent<keyboard_gamepad>();
    Frames(1);
    auto set = [&](Key k, bool down) {
        Input::SetKey(k, down);
        Frames(1);
        Input::ClearEdges();
    };
    set(Key::Up, true);
    set(Key::Down, true);
    set(Key::Left, true);
    Frames(10);
    ASSERT_EQ(VehicleInputBridge::gaz, 1);
    ASSERT_TRUE(button_ic::frenDurumu);
    ASSERT_GT(steer::wheelAngle, 0);

    bi->control->SetActive(false);  // what a level's result does, besides zeroing the pedals
    steer::wheelAngle = 0;
    VehicleInputBridge::gaz = 0;
    // All three keys are still down here. The test zeroed gaz and the wheel itself, so those only
    // have to stay at 0, but frenDurumu was left set and must be cleared by the keys letting go.
    Frames(30);
    EXPECT_EQ(VehicleInputBridge::gaz, 0);
    EXPECT_FALSE(button_ic::frenDurumu);
    EXPECT_EQ(VehicleInputBridge::brake, 0);
    EXPECT_EQ(steer::wheelAngle, 0);
    set(Key::Escape, true);
    set(Key::Escape, false);
    EXPECT_FALSE(bi->paused());
    EXPECT_EQ(Time::timeScale(), 1);

    bi->control->SetActive(true);
    // The panel is back with the keys still down, and being held is not enough to count.
    Frames(10);
    EXPECT_EQ(VehicleInputBridge::gaz, 0);
    EXPECT_EQ(steer::wheelAngle, 0);
    set(Key::Up, false);
    set(Key::Up, true);
    EXPECT_EQ(VehicleInputBridge::gaz, 1);

    set(Key::Up, false);
    set(Key::Down, false);
    set(Key::Left, false);
}

// The pad lets go the same way: trigger and stick held through a result neither drive nor steer.
TEST_F(ButtonIcTest, PadLetsGoWhenThePanelGoes) {
    bi->gameObject().AddComponent<keyboard_gamepad>();
    // The pad is connected a frame before its axes move, so the trigger and stick arrive as fresh
    // input.
    Input::SetGamepadCount(1);
    Frames(1);
    Input::SetGamepadAxis(GamepadAxis::RightTrigger, 1.0f);
    Input::SetGamepadAxis(GamepadAxis::LeftX, -1.0f);
    Frames(2);
    ASSERT_EQ(VehicleInputBridge::gaz, 1);
    // Stick fully left is -1 and gives the full +500: the angle is the stick times -500.
    ASSERT_EQ(steer::wheelAngle, 500);
    bi->control->SetActive(false);
    steer::wheelAngle = 0;
    VehicleInputBridge::gaz = 0;
    Frames(20);
    EXPECT_EQ(VehicleInputBridge::gaz, 0);
    EXPECT_EQ(steer::wheelAngle, 0);
    bi->control->SetActive(true);
    Frames(5);
    EXPECT_EQ(VehicleInputBridge::gaz, 0);  // the trigger must come up and go down again
    Input::SetGamepadAxis(GamepadAxis::RightTrigger, 0);
    Frames(1);
    Input::SetGamepadAxis(GamepadAxis::RightTrigger, 1.0f);
    Frames(1);
    EXPECT_EQ(VehicleInputBridge::gaz, 1);
    // ResetShared does not cover Input, so the pad is put back to rest by hand.
    Input::SetGamepadAxis(GamepadAxis::RightTrigger, 0);
    Input::SetGamepadAxis(GamepadAxis::LeftX, 0);
    Input::SetGamepadCount(0);
}

// A steering key or pedal held while a level loads belongs to the last level.
TEST_F(ButtonIcTest, AKeyHeldWhileTheLevelLoadsCountsOnlyWhenPressedAnew) {
    Frames(1);
    Input::SetKey(Key::Left, true);
    Input::SetKey(Key::W, true);
    Frames(1);
    // The press edge is used up before keyboard_gamepad exists; the component finds the keys down
    // without having seen them pressed.
    Input::ClearEdges();
    bi->gameObject().AddComponent<keyboard_gamepad>();
    Frames(20);
    EXPECT_EQ(steer::wheelAngle, 0);
    EXPECT_EQ(VehicleInputBridge::gaz, 0);
    Input::SetKey(Key::Left, false);
    Input::SetKey(Key::W, false);
    // A frame with both keys up is needed between release and press, or the component would see no
    // change.
    Frames(1);
    Input::SetKey(Key::Left, true);
    Input::SetKey(Key::W, true);
    Frames(5);
    Input::ClearEdges();
    EXPECT_GT(steer::wheelAngle, 0);
    EXPECT_EQ(VehicleInputBridge::gaz, 1);
    Input::SetKey(Key::Left, false);
    Input::SetKey(Key::W, false);
}

TEST_F(ButtonIcTest, AnArrowHeldWhenTheLastSceneEndedDoesNotSteerTheNextOne) {
    // These flags are static and survive a scene; they are set before the component is added, as
    // if left over from the last one.
    ok_kontrol::sol_deger = true;
    ok_kontrol::sag_deger2 = true;
    bi->gameObject().AddComponent<keyboard_gamepad>();
    Seconds(0.5);
    EXPECT_FALSE(ok_kontrol::Steering());
    EXPECT_EQ(steer::wheelAngle, 0);
}

TEST_F(ButtonIcTest, GamepadStickSteersAndTriggersPressThePedals) {
    Frames(1);
    bi->gameObject().AddComponent<keyboard_gamepad>();
    Input::SetGamepadCount(1);
    Frames(1);
    Input::SetGamepadAxis(GamepadAxis::LeftX, 0.4f);
    Input::SetGamepadAxis(GamepadAxis::RightTrigger, 0.9f);
    Frames(2);
    // 0.4 times -500 is -200.
    EXPECT_NEAR(steer::wheelAngle, -200, 1e-3f);
    EXPECT_EQ(VehicleInputBridge::gaz, 1);
    Input::SetGamepadAxis(GamepadAxis::LeftX, 0.05f);
    Input::SetGamepadAxis(GamepadAxis::RightTrigger, 0.4f);  // between the two thresholds: still held
    Frames(1);
    // A stick at 0.05 would give -25 by the same scale, but so small a deflection counts as
    // centred.
    EXPECT_EQ(steer::wheelAngle, 0);
    EXPECT_EQ(VehicleInputBridge::gaz, 1);
    Input::SetGamepadAxis(GamepadAxis::RightTrigger, 0.1f);
    Input::SetGamepadAxis(GamepadAxis::LeftTrigger, 1.0f);
    Input::SetGamepadButton(GamepadButton::A, true);
    // Two frames, because the brake reaches the bridge a step after the trigger sets it.
    Frames(2);
    EXPECT_EQ(VehicleInputBridge::gaz, 0);
    EXPECT_EQ(VehicleInputBridge::brake, 1);
    EXPECT_EQ(VehicleInputBridge::elFreni, 1);
    Input::SetGamepadButton(GamepadButton::Start, true);
    Frames(1);
    EXPECT_TRUE(bi->paused());
    Input::SetGamepadButton(GamepadButton::Start, false);
    Frames(1);
    // Pressed while the time scale is 0, so the pad must still be read when the clock is stopped.
    Input::SetGamepadButton(GamepadButton::B, true);
    Frames(1);
    EXPECT_FALSE(bi->paused());
    Input::SetGamepadCount(0);
}

}  // namespace
