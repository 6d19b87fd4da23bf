#include <algorithm>

#include "../garage/car_fixture.h"
#include "controls/engine_sound.h"
#include "platform/vehicle/vehicle_controller.h"

using namespace vd;

namespace {
constexpr float kKmh = 1 / 3.6f;
}  // namespace

// The player car on its own engine-sound tuning, driven in a real physics world: the rev needle
// sweeps through the simulated gears on the way up, and at a steady 120 km/h the engine is
// heard below its ceiling.
TEST_F(CarTest, EngineSoundSpansTheRevRangeAndCruisesBelowTheCeiling) {
    MakeCar();
    auto* sound = car->AddComponent<EngineSound>();
    sound->settings = parts->engineSound;
    Seconds(1);
    VehicleController& c = controller();
    const EngineSoundSettings& s = sound->settings;

    c.throttleInput = 1;
    float low = 1e9f, high = 0;
    for (int i = 0; i < 30 * 50 && c.speed() < 120 * kKmh; ++i) {
        Frames(1);
        if (c.speed() > 60 * kKmh) {
            low = std::min(low, sound->engineSpeed);
            high = std::max(high, sound->engineSpeed);
        }
    }
    ASSERT_GE(c.speed(), 120 * kKmh) << "never reached 120 km/h";
    EXPECT_GT(high - low, 1500.0f) << "the needle hardly moved between 60 and 120 km/h";

    // Hold 120 km/h on the pedal, as a player does, and listen.
    float heard = 0, slowest = 1e9f, fastest = 0;
    for (int i = 0; i < 8 * 50; ++i) {
        c.throttleInput = c.speed() < 120 * kKmh ? 1.0f : 0.0f;
        Frames(1);
        if (i < 3 * 50) continue;  // settling
        heard = std::max(heard, sound->engineSpeed + sound->engineThrottleBoost);
        slowest = std::min(slowest, c.speed());
        fastest = std::max(fastest, c.speed());
    }
    EXPECT_NEAR(slowest, 120 * kKmh, 2 * kKmh);
    EXPECT_NEAR(fastest, 120 * kKmh, 2 * kKmh);
    EXPECT_LT(sound->engineSpeed, 0.9f * s.maxSpeed);
    EXPECT_LT(heard, 0.95f * s.maxSpeed);
    EXPECT_GT(sound->engineSpeed, s.idleSpeed + 0.4f * (s.maxSpeed - s.idleSpeed));  // and still an engine at work
}
