/*
 * Connects the on-screen driving buttons to the car. Press and release handlers write shared input
 * values or flags, and Update passes the held brake on each frame; other buttons switch driving
 * aids, wipers, signals, pause and scenes. Start has to run first, because it clears flags left
 * from an earlier scene, picks the steering panel and finds the car. Objects are reached through
 * handles that are checked before use, so a scene may lack some of them.
 */
#include "controls/button_ic.h"

#include <cmath>
#include <utility>

#include "ads/ad_manager.h"
#include "controls/car_reset.h"
#include "controls/gear_box.h"
#include "controls/ok_kontrol.h"
#include "controls/vehicle_input_bridge.h"
#include "platform/core/probes.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tween.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/keys.h"

namespace vd {
namespace {

// An empty handle is skipped without complaint, which lets the callers list panels that a scene
// may not have.
void Show(const Handle<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}
// Also false for a missing object. Where missing and hidden must differ, as in Pause and driving,
// the caller tests the handle first.
bool Shown(const Handle<GameObject>& o) {
    GameObject* g = o.get();
    return g && g->activeSelf();
}

}  // namespace

// Zero and unknown stored values fall back to the left-hand wheel, so some steering is always
// chosen.
button_ic::Scheme button_ic::SchemeFor(int control) {
    switch (control) {
        case 1: return Scheme::WheelRight;
        case 2: return Scheme::Arrows;
        case 3: return Scheme::Tilt;
        default: return Scheme::WheelLeft;
    }
}

void button_ic::Start() {
    vitesDurumu = false;
    frenDurumu = false;
    pause_degeri = false;
    timer = 0;
    // The arrows' flags outlive a scene; an arrow still bringing the wheel back when the last
    // one ended must not hold it off-centre in this one.
    ok_kontrol::sol_deger = ok_kontrol::sag_deger = false;
    ok_kontrol::sol_deger2 = ok_kontrol::sag_deger2 = false;

    Scheme scheme = SchemeFor(Prefs::GetInt(Keys::control.name, Keys::control.def));
    Show(steer_left, scheme == Scheme::WheelLeft);
    Show(steer_right, scheme == Scheme::WheelRight);
    Show(ok, scheme == Scheme::Arrows);
    Show(tilt, scheme == Scheme::Tilt);

    World& w = gameObject().world();
    // An unfound tag gives an empty handle, which Show then ignores.
    auto byTag = [&w](const char* tag) {
        GameObject* o = w.FindWithTag(tag);
        return o ? o->handle() : Handle<GameObject>();
    };
    vites_r = byTag("vitesr");
    vites_d = byTag("vitesd");
    gearManuel = byTag("manuelGear");
    // Matches vitesDurumu being false: the car starts out in forward drive.
    Show(vites_d, true);
    Show(vites_r, false);

    Audio::SetListenerVolume(Prefs::GetFloat(Keys::sound.name, Keys::sound.def));

    // A car assigned beforehand is kept; the search by tag is only the fallback.
    if (!car) {
        if (GameObject* player = w.FindWithTag("Player")) {
            if (auto* vc = player->GetComponent<VehicleController>()) car = vc->HandleAs<VehicleController>();
        }
    }

    isManuel = Prefs::GetInt(Keys::manuelGear.name, Keys::manuelGear.def) != 0;
    GearBox* gearBox = car ? car->GetComponent<GearBox>() : nullptr;
    // Has to come after the automatic buttons were set above, since manual mode hides both of them
    // again. The GearBox component runs only in this mode.
    if (isManuel) {
        Show(vites_d, false);
        Show(vites_r, false);
        Show(gearManuel, true);
    } else {
        Show(gearManuel, false);
    }
    if (gearBox) gearBox->SetEnabled(isManuel);
}

void button_ic::Update() {
    timer += Time::deltaTime();
    if (timer >= 30) {
        timer = 0;
        Log::Info("30sYS");
        ADManager::ShowAD(ADManager::ADName::Show30sYS);
    }
    // Written afresh each frame, so a value put here by other code lasts only until the next
    // Update. It also means a released brake takes effect at that point, not inside Fren_Cek.
    VehicleInputBridge::brake = frenDurumu ? 1 : 0;
}

// Pedals -----------------------------------------------------------------------------------

void button_ic::Gaz() {
    // One pedal drives both ways: gaz pushes forward and fren backward, while the foot brake
    // travels separately through brake. In manual mode a gear above 0 goes forward, -1 goes
    // backward, and 0 does nothing.
    if (isManuel) {
        if (GearBox::manuelGear > 0) VehicleInputBridge::gaz = 1;
        else if (GearBox::manuelGear == -1) VehicleInputBridge::fren = 1;
        return;
    }
    if (!vitesDurumu) VehicleInputBridge::gaz = 1;
    else VehicleInputBridge::fren = 1;
}

// Clears both directions, because the gear may have been changed while the pedal was held down.
void button_ic::Gaz_Cek() {
    VehicleInputBridge::gaz = 0;
    VehicleInputBridge::fren = 0;
}

void button_ic::Fren() {
    frenDurumu = true;
    Show(stop, true);
}

void button_ic::Fren_Cek() {
    frenDurumu = false;
    Show(stop, false);
}

void button_ic::El_Fren() { VehicleInputBridge::elFreni = 1; }
void button_ic::El_Fren_Cek() { VehicleInputBridge::elFreni = 0; }

// The button on show names the current direction, so pressing D leaves forward drive: Gaz feeds
// fren from then on and the R button takes its place. Vites_R is the way back.
void button_ic::Vites_D() {
    vitesDurumu = true;
    Show(vites_d, false);
    Show(vites_r, true);
}

void button_ic::Vites_R() {
    vitesDurumu = false;
    Show(vites_d, true);
    Show(vites_r, false);
}

void button_ic::Sol() { ok_kontrol::sol_deger = true; }
// Letting go does two things: it ends the steering and raises the second flag, which has the wheel
// brought back to centre. Sag_Cek does the same for the right.
void button_ic::Sol_Cek() {
    ok_kontrol::sol_deger = false;
    ok_kontrol::sol_deger2 = true;
}
void button_ic::Sag() { ok_kontrol::sag_deger = true; }
void button_ic::Sag_Cek() {
    ok_kontrol::sag_deger = false;
    ok_kontrol::sag_deger2 = true;
}

// Car functions ----------------------------------------------------------------------------

void button_ic::TCSon() {
    if (VehicleController* c = car.get()) c->tractionControl = true;
}
void button_ic::TCSoff() {
    if (VehicleController* c = car.get()) c->tractionControl = false;
}
void button_ic::ABSon() {
    if (VehicleController* c = car.get()) c->brakeAssist = true;
}
void button_ic::ABSoff() {
    if (VehicleController* c = car.get()) c->brakeAssist = false;
}
void button_ic::ESPon() {
    // Switches the steering limit and the steering assist as a pair; ESPoff clears the same two.
    if (VehicleController* c = car.get()) c->steeringLimit = c->steeringAssist = true;
}
void button_ic::ESPoff() {
    if (VehicleController* c = car.get()) c->steeringLimit = c->steeringAssist = false;
}

void button_ic::CarHorn() {
    if (AudioSource* h = Horn.get()) h->PlayOneShot(HornClip, 1.0f);
}

namespace {

// The arms' rest poses on the car; a sweep turns each about its own z axis from there.
constexpr Vec3 kWiperRestL{-32, -10, 0};
constexpr Vec3 kWiperRestR{-44, -10, 0};

// How far the arm has swept from its rest pose, in degrees about its z axis.
float SweepAngle(const Transform& arm, const Vec3& rest) {
    // Takes the rest pose out of the current rotation, leaving a pure turn about z whose
    // quaternion holds the sine and cosine of half the angle. A 40 degree sweep has z = 0.342 and
    // w = 0.940, and twice their arctangent gives 40 again.
    Quat r = glm::inverse(EulerDegrees(rest)) * arm.localRotation();
    return 2.0f * std::atan2(r.z, r.w) * 57.29578f;
}

}  // namespace

void button_ic::WiperOn() {
    for (auto [arm, rest] : {std::pair{wiperL.get(), kWiperRestL}, std::pair{wiperR.get(), kWiperRestR}}) {
        if (!arm) continue;
        // A second press would otherwise stack another sweep on the running one. Setting the rest
        // pose next makes the 80 degrees count from there and not from mid-sweep.
        Tween::Kill(arm);
        arm->transform().SetLocalEulerAngles(rest);
        // By an amount rather than to an angle: euler tweens turn the long way round when the
        // stored angles read back as 328 rather than -32.
        Tween::RotateLocalBy(arm, {0, 0, 80}).SetEase(Ease::Linear).SetLoop(LoopType::Yoyo, -1);
    }
}

void button_ic::WiperOff() {
    for (auto [arm, rest] : {std::pair{wiperL.get(), kWiperRestL}, std::pair{wiperR.get(), kWiperRestR}}) {
        if (!arm) continue;
        // The endless sweep would otherwise keep running under the park tween and never stop.
        Tween::Kill(arm);
        // Measured before the pose is rewritten below. An arm caught at 40 degrees is then turned
        // by -40 and ends at rest.
        float z = SweepAngle(arm->transform(), rest);
        arm->transform().SetLocalEulerAngles({rest.x, rest.y, z});  // the same pose, in plain angles
        Tween::RotateLocalBy(arm, {0, 0, -z}).SetEase(Ease::Linear);
    }
}

void button_ic::StopSignals() {
    if (AudioSource* s = signalSource.get()) s->Pause();
    // Ends all routines of this component, not just the blinkers, so a routine added for another
    // purpose would stop here too. The lamps are hidden afterwards because a blinker may have been
    // stopped while they were lit.
    StopAllRoutines();
    for (const Handle<GameObject>* o :
         {&rightSignal, &leftSignal, &signalLeftImg, &signalRightImg, &signalAllImg, &signalAllInterior}) {
        Show(*o, false);
    }
}

Routine button_ic::Blink(Handle<GameObject> lamp, Handle<GameObject> icon) {
    while (true) {
        // The car's lamp leads; a panel without a car still blinks its icon.
        bool lit = lamp.get() ? Shown(lamp) : Shown(icon);
        // Both are set from the one state read above, so lamp and icon fall into step even if they
        // began apart. After StopSignals the first pass turns them on at once.
        Show(lamp, !lit);
        Show(icon, !lit);
        co_await WaitForSeconds{signalDelay};
    }
}

Routine button_ic::BlinkAll() {
    while (true) {
        // The right lamp decides for both sides, so they flash together. Only signalAllInterior
        // stays lit throughout.
        bool lit = rightSignal.get() ? Shown(rightSignal) : Shown(signalAllImg);
        Show(rightSignal, !lit);
        Show(leftSignal, !lit);
        Show(signalAllImg, !lit);
        Show(signalAllInterior, true);
        co_await WaitForSeconds{signalDelay};
    }
}

void button_ic::SignalRight() {
    // The flag is flipped first, so a second press switches the signal off and returns below.
    // StopSignals must come before StartRoutine, or it would end the new blinker as well;
    // SignalLeft and SignalAll keep the same order.
    buttonPressedRight = !buttonPressedRight;
    StopSignals();
    buttonPressedLeft = false;
    buttonPressedAll = false;
    if (!buttonPressedRight) return;
    if (AudioSource* s = signalSource.get()) s->Play();
    StartRoutine(Blink(rightSignal, signalRightImg));
}

void button_ic::SignalLeft() {
    buttonPressedLeft = !buttonPressedLeft;
    StopSignals();
    buttonPressedRight = false;
    buttonPressedAll = false;
    if (!buttonPressedLeft) return;
    if (AudioSource* s = signalSource.get()) s->Play();
    StartRoutine(Blink(leftSignal, signalLeftImg));
}

void button_ic::SignalAll() {
    // Clearing the left and right flags below means that the next press of either starts its
    // signal, not switches it off.
    buttonPressedAll = !buttonPressedAll;
    StopSignals();
    buttonPressedRight = false;
    buttonPressedLeft = false;
    if (!buttonPressedAll) return;
    if (AudioSource* s = signalSource.get()) s->Play();
    StartRoutine(BlinkAll());
}

void button_ic::NextCam() {
    // The callback is optional, and without one the button does nothing.
    if (nextCamera) nextCamera();
}

void button_ic::ResetCar() {
    VehicleController* c = car.get();
    if (CarReset* reset = c ? c->GetComponent<CarReset>() : nullptr) reset->ResetCar();
}

// Pause and exits --------------------------------------------------------------------------

bool button_ic::paused() const { return Shown(pauseObje); }

// A scene without a driving panel counts as driving whenever the pause menu is not shown.
bool button_ic::driving() const { return !paused() && (!control.get() || Shown(control)); }

void button_ic::Pause() {
    // A result panel takes the driving panel's place and owns the screen: there is no game
    // left to pause behind it, and stopping the clock there would freeze every exit from it.
    if (control.get() && !Shown(control)) return;
    // Hiding the panel takes the pressed buttons away with it, so their release would never
    // come: let go of everything now, or the car drives off on its own after the pause.
    Gaz_Cek();
    Fren_Cek();
    El_Fren_Cek();
    // Released only if actually held: Sol_Cek raises the wheel's return flag, which should not
    // happen for an arrow nobody pressed.
    if (ok_kontrol::sol_deger) Sol_Cek();
    if (ok_kontrol::sag_deger) Sag_Cek();
    Log::Info("游戏暂停YS");
    ADManager::ShowAD(ADManager::ADName::ShowPause);
    Show(pauseObje, true);
    Audio::SetPaused(true);
    Time::SetTimeScale(0);
    // With the panel hidden, another call to Pause stops at the test at the top.
    Show(control, false);
}

void button_ic::ClosePauseMenu() {
    // Without a pause menu nothing is touched, neither clock nor sound.
    if (!pauseObje.get()) return;
    Show(pauseObje, false);
    Audio::SetPaused(false);
    Time::SetTimeScale(1);
    pause_degeri = false;
    Show(control, true);
}

void button_ic::Continue() { ClosePauseMenu(); }

void button_ic::Ana_Menu_Pause() {
    // Closing first puts the clock and sound back, so the time scale of 0 set by Pause is not
    // carried into the scene load. The other two exits from the pause menu do the same.
    ClosePauseMenu();
    Log::Info("返回菜单YS");
    ADManager::ShowAD(ADManager::ADName::ShowHome);
    SceneManager::LoadScene(0);
}

void button_ic::Restart_Pause() {
    ClosePauseMenu();
    Log::Info("重新开始YS");
    ADManager::ShowAD(ADManager::ADName::ShowRestart);
    SceneManager::LoadScene(SceneManager::activeSceneName());
}

void button_ic::Garaj_Pause() {
    ClosePauseMenu();
    Log::Info("重新开始YS");
    ADManager::ShowAD(ADManager::ADName::ShowRestart);
    // Set before the load because the flag is static and so outlives this scene.
    openGarage = true;
    SceneManager::LoadScene(0);
}

void button_ic::Ana_Menu() {
    // Unlike Ana_Menu_Pause, this leaves clock, sound and panels alone, as do Restart and Garaj
    // below.
    Log::Info("返回菜单YS");
    ADManager::ShowAD(ADManager::ADName::ShowHome);
    SceneManager::LoadScene(0);
}

void button_ic::Restart() {
    Log::Info("重新开始YS");
    ADManager::ShowAD(ADManager::ADName::ShowRestart);
    // Reloads by the active scene's own name, so the one button serves whichever scene it is in.
    SceneManager::LoadScene(SceneManager::activeSceneName());
}

void button_ic::Garaj() {
    openGarage = true;
    SceneManager::LoadScene(0);
}

void button_ic::TogglePause() {
    // Changes only the flag and the clock. It opens no menu, so paused(), which looks at the menu
    // object, does not reflect it.
    bool was = pause_degeri;
    pause_degeri = !pause_degeri;
    Time::SetTimeScale(was ? 1.0f : 0.0f);
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"button_ic.frenDurumu", ValueProbe(&button_ic::frenDurumu)},
    {"button_ic.openGarage", ValueProbe(&button_ic::openGarage)},
    {"button_ic.vitesDurumu", FieldProbe(&button_ic::vitesDurumu)},
    {"button_ic.isManuel", FieldProbe(&button_ic::isManuel)},
    {"button_ic.pause_degeri", FieldProbe(&button_ic::pause_degeri)},
    {"button_ic.timer", FieldProbe(&button_ic::timer)},
    {"button_ic.buttonPressedRight", FieldProbe(&button_ic::buttonPressedRight)},
    {"button_ic.buttonPressedLeft", FieldProbe(&button_ic::buttonPressedLeft)},
    {"button_ic.buttonPressedAll", FieldProbe(&button_ic::buttonPressedAll)},
};
}  // namespace

}  // namespace vd
