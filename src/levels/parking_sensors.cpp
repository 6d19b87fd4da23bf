/*
 * Turns the space before and behind the car into two figures and a beep. Update() resets both
 * distances, measures them with sphere casts when the conditions allow, and passes them through
 * the two fields to Show() and Beep(). A negative distance means nothing to report, and it alone
 * hides the readout and silences the sound. The stored setting is read in Start(), not on each
 * frame.
 */
#include "levels/parking_sensors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/settings_store.h"
#include "platform/ui/graphics.h"
#include "progress/keys.h"

namespace vd {
namespace {

bool SensorsOn() { return Prefs::GetInt(Keys::parkingSensors.name, Keys::parkingSensors.def) != 0; }

// A bumper with nothing in range shows a dash while the other one has a figure.
std::string Figure(float distance) {
    if (distance < 0) return "-";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f m", static_cast<double>(distance));
    return buf;
}

}  // namespace

void ParkingSensors::Start() {
    on_ = SensorsOn();
    if (AudioSource* s = beeper.get()) s->clip = AudioClip::Builtin("sensor_tone");
    Show();
}

float ParkingSensors::BeepInterval(float distance) const {
    if (distance < 0 || distance > range) return -1;
    if (distance <= steadyDistance) return 0;
    // From a slow pip at the edge of the range to a fast one just short of the steady tone.
    const float t = (distance - steadyDistance) / (range - steadyDistance);
    // The returns above leave steadyDistance < distance <= range, so the divisor is positive. With
    // the defaults, 1.4 m gives t = 0.5 and a beep each 0.5 s; the edge of the range gives 0.9 s.
    return 0.1f + t * 0.8f;
}

// `along` is 1 for the front bumper and -1 for the rear; it turns both the cast and the starting
// point.
float ParkingSensors::Measure(float along) const {
    GameObject* c = car.get();
    PhysicsWorld* physics = PhysicsWorld::Current();
    if (!c || !physics) return -1;
    const Transform& t = c->transform();
    const Rigidbody* body = c->GetComponent<Rigidbody>();
    const Vec3 dir = t.forward() * along;
    // Three sensors a bumper, started inside the body so a post against the bumper still counts.
    const float kInside = sensorRadius + 0.05f;
    float nearest = -1;
    for (float side : {-halfWidth, 0.0f, halfWidth}) {
        const Vec3 from = t.TransformPoint({side, height, along * (halfLength - kInside)});
        RaycastHit hit;
        // The cast is longer by kInside to make up for its start inside the body. With the
        // defaults kInside is 0.35, so a hit after 1.05 m reads as 1.05 + 0.3 - 0.35 = 1.0 m.
        if (!physics->SphereCast(from, sensorRadius, dir, range + kInside, hit, layers::kDefaultRaycastLayers, true, body)) {
            continue;
        }
        // The sphere's leading edge, not its centre, is what met the obstacle.
        const float d = std::max(0.0f, hit.distance + sensorRadius - kInside);
        if (nearest < 0 || d < nearest) nearest = d;
    }
    return nearest;
}

void ParkingSensors::Update() {
    GameObject* c = car.get();
    const Rigidbody* body = c ? c->GetComponent<Rigidbody>() : nullptr;
    const bool slow = body && glm::length(body->velocity()) < maxSpeed;
    const GameObject* p = panel.get();
    // With no panel assigned the car counts as driving; an assigned one must be active, its
    // parents included.
    const bool driving = !panel || (p && p->activeInHierarchy());
    frontDistance = rearDistance = -1;
    if (on_ && slow && driving) {
        frontDistance = Measure(1);
        rearDistance = Measure(-1);
    }
    // Both run even when nothing was measured: the -1 values are what hide the readout and stop a
    // steady tone.
    Show();
    Beep(Time::deltaTime());
}

void ParkingSensors::Show() {
    const bool any = frontDistance >= 0 || rearDistance >= 0;
    if (GameObject* r = readout.get(); r && r->activeSelf() != any) r->SetActive(any);
    if (!any) return;
    if (Text* t = frontText.get()) t->SetText(Figure(frontDistance));
    if (Text* t = rearText.get()) t->SetText(Figure(rearDistance));
}

void ParkingSensors::Beep(float dt) {
    AudioSource* s = beeper.get();
    if (!s) return;
    // A plain minimum would let -1 win: with front -1 and rear 1.2 the answer must be 1.2. With
    // both negative it stays negative.
    float nearest = frontDistance < 0 ? rearDistance : rearDistance < 0 ? frontDistance : std::min(frontDistance, rearDistance);
    const float interval = BeepInterval(nearest);
    // The exact comparison holds because BeepInterval() returns a literal 0 here and at least 0.1
    // between beeps.
    if (interval == 0) {
        // Play() is called once on entering the steady range, not again each frame.
        if (!steady_) {
            s->SetLoop(true);
            s->Play();
            steady_ = true;
        }
        return;
    }
    if (steady_) {
        s->Stop();
        steady_ = false;
    }
    if (interval < 0) {
        sinceBeep_ = 1e3f;  // the first obstacle in range is heard at once
        return;
    }
    sinceBeep_ += dt;
    if (sinceBeep_ < interval) return;
    sinceBeep_ = 0;
    s->PlayOneShot(AudioClip::Builtin("sensor"));
}

void ParkingSensorsSwitch::Start() {
    if (GameObject* t = tick.get()) t->SetActive(SensorsOn());
}

void ParkingSensorsSwitch::ParkingSensors() {
    Prefs::SetInt(Keys::parkingSensors.name, SensorsOn() ? 0 : 1);
    // Runs Start() again so the tick follows the value just stored.
    Start();
}

}  // namespace vd
