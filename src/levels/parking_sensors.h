#pragma once
// Parking sensors, as real cars have them: at walking pace the distance from each bumper to the
// nearest obstacle ahead and behind shows on screen, and a beep quickens as the nearer one
// closes, into a steady tone at the last hand's width. The player switches them in Settings.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class AudioSource;
class GameObject;
class Rigidbody;
class Text;

class ParkingSensors : public Component {
public:
    Handle<GameObject> car;
    Handle<GameObject> panel;    // the driving panel: with it gone (a result, the pause) they keep quiet
    Handle<GameObject> readout;  // the panel with both figures, shown while it has one to show
    Handle<Text> frontText, rearText;
    Handle<AudioSource> beeper;

    float range = 2.5f;           // metres from a bumper at which the sensors start to speak
    float steadyDistance = 0.3f;  // nearer than this the beep is one steady tone
    float maxSpeed = 4.5f;        // m/s: faster than a parking manoeuvre, they keep quiet
    float halfLength = 2.175f;    // the bumpers' distance from the car's centre
    float halfWidth = 0.6f;       // the outer two of each bumper's three sensors
    float height = 0.0f;          // the sensors' height in the car, over its origin
    float sensorRadius = 0.3f;

    // The nearest obstacle's distance from each bumper, or a negative value for none in range.
    float frontDistance = -1, rearDistance = -1;

    void Start() override;
    void Update() override;

    bool switchedOn() const { return on_; }
    bool steadyTone() const { return steady_; }
    // Seconds between beeps for an obstacle `distance` metres from a bumper: 0 for the steady
    // tone, negative for silence.
    float BeepInterval(float distance) const;

private:
    float Measure(float along) const;
    void Show();
    void Beep(float dt);
    bool on_ = true;
    bool steady_ = false;  // the steady tone is sounding
    float sinceBeep_ = 1e3f;
};

// The Settings panel's switch for the sensors: the tick shows while they are on.
class ParkingSensorsSwitch : public Component {
public:
    Handle<GameObject> tick;

    void Start() override;
    void ParkingSensors();  // the switch's button
};

}  // namespace vd
