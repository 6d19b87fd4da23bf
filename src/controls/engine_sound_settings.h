#pragma once
// A car's engine-sound tuning: the engine speeds the sound model works in and the pitch and
// volume it plays them at; the gears are the car's own drivetrain's. The defaults are a generic
// car's; each car sets its own (the player car's are in player_car.cpp).
namespace vd {

struct EngineSoundSettings {
    float idleSpeed = 600;            // rpm
    float idlePitch = 0.25f;          // pitch of the engine loop at idle
    float idleVolume = 0.4f;
    float maxSpeed = 6000;            // rpm, the model's ceiling
    float maxPitch = 1.5f;
    float maxVolume = 0.6f;
    float throttleSpeedBoost = 500;   // rpm added to the heard speed at full throttle
    float throttleVolumeBoost = 0.4f;
    float wheelsToEngineRatio = 16;   // engine turns per wheel turn; the manual gearbox sets it per gear
    float shiftUpDampingRate = 5;     // per second: how fast the engine speed settles after an upshift
    float shiftDownDampingRate = 6;   // per second, after a downshift
    float volumeRiseRate = 48;        // per second
    float volumeFallRate = 16;        // per second
    float wheelsSpeedChangeLimit = 400;  // rpm per second
    float skidRatioChangeRate = 40;   // per second
    float skidMinSlip = 2, skidMaxSlip = 8;  // m/s of combined tyre slip where skidding starts / is full
};

}  // namespace vd
