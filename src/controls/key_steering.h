#pragma once
// Steering by keys that a person can place. A key turns the wheel slowly near the centre and
// faster towards the lock, so a tap of a tenth of a second is a few degrees and a held key
// reaches full lock in under a second. Let go, the wheel stays where it was put, as a hand
// holds a real wheel: a small steady correction is one short press. The opposite key brings
// it back, a little quicker than it went out, and stops at the centre; only a fresh press goes
// on past it. So straightening up is "hold the other key until the wheel stops" and cannot
// overshoot into a swerve.
namespace vd {

struct KeySteering {
    // Degrees a second at the centre, and how much quicker per degree already turned:
    // da/dt = kCentreRate + kGrowth * |a|, about 0.8 s from the centre to full lock.
    static constexpr float kCentreRate = 150;
    static constexpr float kGrowth = 3;
    static constexpr float kReturnFactor = 2;  // back towards the centre, twice as quick
    static constexpr float kLock = 500;

    // -1 right key, +1 left key, 0 neither (or both: the hands fight, the wheel stays).
    int direction = 0;
    // This press brought the wheel back to the centre: it rests there until the key is let go.
    bool restingAtCentre = false;

    // One frame: the new wheel angle from `angle` (positive turned left).
    float Step(float angle, int keyDirection, float dt);
};

}  // namespace vd
