/*
 * Turns the drivetrain's state into engine sound, needle angles and a drift score. Enabling finds
 * or makes the car and audio handles, and the start caches the scene name and stored settings.
 * Each update then smooths engine speed towards the drivetrain's rpm and derives needles, pitch
 * and volume from it, before tyre slip feeds the skid ratio and, on the drift map, the score. The
 * current gear becomes the last gear only after both steps, because the engine step compares the
 * two to detect a shift.
 */
#include "controls/engine_sound.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "localization/counted_text.h"
#include "localization/text_keys.h"
#include "platform/core/probes.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/store/settings_store.h"
#include "platform/ui/graphics.h"
#include "platform/vehicle/vehicle_controller.h"
#include "progress/keys.h"

namespace vd {
namespace {
// Equal bounds give 0 rather than a division by zero.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
float LerpClamped(float a, float b, float t) { return Lerp(a, b, Clamp01(t)); }
float MoveTowards(float from, float to, float maxStep) {
    if (std::fabs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}
}  // namespace

float EngineSound::ExhaustVolumeBoost(int egzozSound) {
    // Exhausts 16 to 20 came after the first fifteen and are tuned by ear, not by rank.
    static constexpr std::array<float, 20> kBoost{0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f, 0.55f, 0.6f,
                                                  0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.7f, 0.8f, 0.6f, 0.8f, 0.85f};
    // Values outside 1 to 20 add nothing and never reach the table; 1 reads the first entry, 0.15,
    // and 16 reads 0.7.
    if (egzozSound < 1 || egzozSound > 20) return 0;
    return kBoost[static_cast<std::size_t>(egzozSound - 1)];
}

void EngineSound::OnEnable() {
    if (!car) {
        if (auto* c = GetComponent<VehicleController>()) car = c->HandleAs<VehicleController>();
    }
    // Only a source made here gets the built-in engine clip; one already on the object keeps its
    // own.
    if (!engineSource) {
        AudioSource* source = GetComponent<AudioSource>();
        if (!source) {
            source = gameObject().AddComponent<AudioSource>();
            source->clip = AudioClip::Builtin("engine");
        }
        engineSource = source->HandleAs<AudioSource>();
    }
}

void EngineSound::Start() {
    sceneName_ = SceneManager::activeSceneName();
    isManuel = Prefs::GetInt(Keys::manuelGear.name, Keys::manuelGear.def) == 1;
    exhaustVolumeBoost = ExhaustVolumeBoost(Prefs::GetInt(Keys::egzozSound.name, Keys::egzozSound.def));
}

void EngineSound::Update() {
    VehicleController* c = car.get();
    if (!c) return;
    float dt = Time::deltaTime();
    EngineModel(*c, dt);
    SkidAndDrift(*c, dt);
    lastGear = gear;
    lastThrottleInput = c->throttleInput;
    if (Text* text = DriftText.get()) {
        if (text->gameObject().activeInHierarchy()) text->fontSize = std::min(text->fontSize + 1, kDriftFontSizeMax);
        else text->fontSize = kDriftFontSize;
    }
}

void EngineSound::EngineModel(VehicleController& c, float dt) {
    const EngineSoundSettings& s = settings;
    shifted = false;
    const VehicleController::DrivenWheels driven = c.drivenWheels();
    AudioSource* source = engineSource.get();
    // With no driven wheels the loop stops, and gear and speeds keep their last values.
    if (driven.count == 0) {
        if (source) source->Stop();
        return;
    }
    const float spin = driven.spin;

    // Radians per second become degrees per second, and dividing by 6 gives rpm: 10 rad/s is about
    // 95.5 rpm.
    wheelsSpeed = MoveTowards(wheelsSpeed, spin * kRadiansToDegrees / 6.0f, s.wheelsSpeedChangeLimit * dt);
    // The car's one drivetrain, automatic or shifted by the lever: the gear heard and shown on
    // the rev needle is the gear the panel reads and the wheels are driven in.
    gear = c.currentGear();
    const float target = std::clamp(c.engineRpm(), 10.0f, s.maxSpeed);

    if (gear != lastGear) {
        // The rate chosen here stays in force until the next shift. At 5 per second and a 0.02 s
        // frame, a tenth of the gap closes: 1000 rpm heading for 3000 becomes 1200.
        currentDampingRate = gear > lastGear ? s.shiftUpDampingRate : s.shiftDownDampingRate;
        shifted = true;
    }
    engineSpeed = LerpClamped(engineSpeed, target, currentDampingRate * dt);
    engineThrottleBoost = LerpClamped(engineThrottleBoost, c.throttleInput * s.throttleSpeedBoost, currentDampingRate * dt);

    // 6000 rpm turns the needle about 104.7 degrees.
    if (GameObject* n = ibre_gaz.get()) n->transform().SetLocalEulerAngles({ibreX, 180, engineSpeed / kRadiansToDegrees});
    if (GameObject* n = ibre_hiz.get()) n->transform().SetLocalEulerAngles({ibreX, 180, std::fabs(c.speed() * 3.6f)});

    if (!source) return;
    // The throttle boost raises the sound but not the needle. With the default tuning, 3300 rpm
    // including boost gives ratio 0.5 and pitch 0.875.
    float ratio = InverseLerp(s.idleSpeed, s.maxSpeed, engineSpeed + engineThrottleBoost);
    source->SetPitch(Lerp(s.idlePitch, s.maxPitch, ratio));
    // A paused source is left paused; a stopped one starts again.
    if (!source->isPlaying() && !source->isPaused()) {
        source->SetLoop(true);
        source->Play();
    }
    // The exhaust boost scales with the ratio, so it adds nothing at idle.
    float wanted = Lerp(s.idleVolume, s.maxVolume + exhaustVolumeBoost, ratio) +
                   std::fabs(c.throttleInput) * s.throttleVolumeBoost;
    float rate = source->volume() < wanted ? s.volumeRiseRate : s.volumeFallRate;
    source->SetVolume(LerpClamped(source->volume(), wanted, dt * rate));
}

void EngineSound::SkidAndDrift(VehicleController& c, float dt) {
    const EngineSoundSettings& s = settings;
    float sum = 0;
    for (const Wheel& w : c.wheels) {
        if (w.groundKind == GroundKind::OffRoad) continue;
        // Wheels add up, so the sum can pass 1. With the default limits, 5 m/s of slip counts 0.5,
        // and two such wheels make 1.0.
        sum += InverseLerp(s.skidMinSlip, s.skidMaxSlip, w.combinedSlip);
    }
    skidRatio = LerpClamped(skidRatio, sum, s.skidRatioChangeRate * dt);

    if (sceneName_ != "Drift") return;
    if (skidRatio < kDriftSkidRatio) {
        HideDrift();
        return;
    }
    // Counts frames, not seconds, so the score grows faster at higher frame rates.
    ++tempDrift;
    if (tempDrift < kDriftShownFrom) return;
    if (Text* text = DriftText.get()) {
        // Once the text is active, Update enlarges it by one point a frame up to its maximum.
        text->gameObject().SetActive(true);
        text->SetText(CountedText(TextKeys::drift_point, "POINT: {0}", tempDrift));
    }
}

void EngineSound::HideDrift() {
    tempDrift = 0;
    if (Text* text = DriftText.get()) {
        text->gameObject().SetActive(false);
        text->fontSize = kDriftFontSize;
    }
}

void EngineSound::OnCollisionEnter(Collision& collision) {
    // Hitting an object with this tag drops the score to 0, but the skid ratio stays, so a
    // continuing slide starts counting again.
    if (collision.tag() == "engel") HideDrift();
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"EngineSound.isManuel", FieldProbe(&EngineSound::isManuel)},
    {"EngineSound.tempDrift", FieldProbe(&EngineSound::tempDrift)},
    {"EngineSound.gear", FieldProbe(&EngineSound::gear)},
    {"EngineSound.wheelsSpeed", FieldProbe(&EngineSound::wheelsSpeed)},
    {"EngineSound.engineSpeed", FieldProbe(&EngineSound::engineSpeed)},
    {"EngineSound.currentDampingRate", FieldProbe(&EngineSound::currentDampingRate)},
    {"EngineSound.skidRatio", FieldProbe(&EngineSound::skidRatio)},
    {"EngineSound.exhaustVolumeBoost", FieldProbe(&EngineSound::exhaustVolumeBoost)},
    // The engine speed per wheel turn the manual gearbox sets, read as a figure of the car.
    {"car.wheelsToEngineRatio", []() -> std::optional<std::string> {
         EngineSound* sound = FindObjectOfType<EngineSound>();
         if (!sound) return std::nullopt;
         return ProbeText(sound->settings.wheelsToEngineRatio);
     }},
};
}  // namespace

}  // namespace vd
