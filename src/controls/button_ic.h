#pragma once
// The in-car panel's handlers: pedals, brake, handbrake, the D/R selector, the arrows, the
// driving aids, horn, indicators and hazard lights, wipers, camera, reset, the pause menu and
// the exits. It sets the panel up for the stored scheme and gearbox when the level starts and
// asks for the periodic advert every 30 seconds of play.
#include <functional>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class GameObject;
class AudioSource;
class AudioClip;
class VehicleController;

class button_ic : public Component {
public:
    inline static bool frenDurumu = false;  // the brake pedal is held
    // Set by the garage buttons: the main menu opens on its garage panel when it next starts.
    inline static bool openGarage = false;

    // The layout a stored "control" value shows: 1 wheel right, 2 arrows, 3 tilt, anything
    // else the wheel on the left.
    enum class Scheme { WheelLeft = 0, WheelRight = 1, Arrows = 2, Tilt = 3 };
    static Scheme SchemeFor(int control);

    Handle<VehicleController> car;
    bool vitesDurumu = false;  // false drive, true reverse
    bool isManuel = false;
    bool pause_degeri = false;
    float timer = 0;           // play time since the last periodic advert

    Handle<GameObject> control, pauseObje, stop;
    Handle<GameObject> steer_left, steer_right, ok, tilt;
    Handle<GameObject> wiperL, wiperR;
    Handle<GameObject> rightSignal, leftSignal;
    Handle<GameObject> signalRightImg, signalLeftImg, signalAllImg, signalAllInterior;
    Handle<AudioSource> signalSource;
    Handle<AudioSource> Horn;
    std::shared_ptr<const AudioClip> HornClip;
    Handle<GameObject> vites_d, vites_r, gearManuel;  // found by tag at level start

    bool buttonPressedRight = false, buttonPressedLeft = false, buttonPressedAll = false;
    float signalDelay = 0.4f;

    std::function<void()> nextCamera;  // the camera switch the scene wires in

    void Start() override;
    void Update() override;

    void Gaz();
    void Gaz_Cek();
    void Fren();
    void Fren_Cek();
    void El_Fren();
    void El_Fren_Cek();
    void Vites_D();
    void Vites_R();
    void Sol();
    void Sol_Cek();
    void Sag();
    void Sag_Cek();

    void TCSon();
    void TCSoff();
    void ABSon();
    void ABSoff();
    void ESPon();
    void ESPoff();
    void CarHorn();
    void WiperOn();
    void WiperOff();
    void SignalRight();
    void SignalLeft();
    void SignalAll();
    void NextCam();
    void ResetCar();

    void Pause();
    void Continue();
    void Ana_Menu_Pause();
    void Restart_Pause();
    void Garaj_Pause();
    void Ana_Menu();
    void Restart();
    void Garaj();
    void TogglePause();

    bool paused() const;  // the pause menu is open
    // The driving panel is on screen and not paused: what the pedals and wheel need to be
    // pressed at all. A result hides the panel, a pause covers it.
    bool driving() const;

private:
    void ClosePauseMenu();
    void StopSignals();
    Routine Blink(Handle<GameObject> lamp, Handle<GameObject> icon);
    Routine BlinkAll();
};

}  // namespace vd
