/*
 * Gives names to live readings, as text, from the platform (time, scene, network, focus, tilt,
 * sound) and from the player's car. Each registered function fetches its source when it is read,
 * so registering can come before a scene or car exists and no pointer is kept between reads. Car
 * readings share one lookup and give no value without a car, which a script can tell from a zero.
 * Scripts refer to these names as text, so renaming one breaks the scripts that use it.
 */
#include "app/probes.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/net/reachability.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vd {
namespace {
// The player's car: the first car component on an object tagged "Player".
VehicleController* PlayerCar() {
    for (VehicleController* c : FindObjectsOfType<VehicleController>()) {
        if (c->gameObject().CompareTag("Player")) return c;
    }
    return nullptr;
}

// Takes a plain function pointer, so the lambdas passed in must not capture anything, and each
// reading has to come back as a float.
std::optional<std::string> PlayerCarValue(float (*read)(VehicleController&)) {
    VehicleController* car = PlayerCar();
    if (!car) return std::nullopt;
    return ProbeText(read(*car));
}

}  // namespace

void RegisterGameProbes() {
    Probes::Register("time.scale", [] { return ProbeText(Time::timeScale()); });
    Probes::Register("time.time", [] { return ProbeText(Time::time()); });
    Probes::Register("time.frameCount", [] { return ProbeText(static_cast<long long>(Time::frameCount())); });
    Probes::Register("scene.name", [] { return SceneManager::activeSceneName(); });
    Probes::Register("net.mode", [] {
        // Auto leaves the switch for the return below it, so a mode outside the three cases also
        // reads as "auto".
        switch (Reachability::mode()) {
            case NetworkMode::Online: return std::string("online");
            case NetworkMode::Offline: return std::string("offline");
            case NetworkMode::Auto: break;
        }
        return std::string("auto");
    });
    // The keyboard and pad focus: the focused control's name while the focus shows, else "".
    Probes::Register("ui.focus", []() -> std::optional<std::string> {
        UiSystem* ui = UiSystem::Current();
        if (!ui) return std::nullopt;
        const UiNavigator& n = ui->navigator();
        // focused() is dereferenced only while visible() is true, so the navigator must have a
        // focused control whenever it shows one. A hidden focus gives an empty text; a missing UI
        // system gives no value at all.
        return n.visible() ? n.focused()->gameObject().name() : std::string();
    });
    // The device's tilt as the steering reads it, in g (lying flat: 0 0 -1).
    Probes::Register("input.acceleration.x", [] { return ProbeText(Input::acceleration().x); });
    Probes::Register("input.acceleration.y", [] { return ProbeText(Input::acceleration().y); });
    Probes::Register("input.acceleration.z", [] { return ProbeText(Input::acceleration().z); });
    Probes::Register("Audio.listenerVolume", [] { return ProbeText(Audio::listenerVolume()); });
    Probes::Register("Audio.paused", [] { return ProbeText(Audio::paused()); });
    Probes::Register("car.speed", [] { return PlayerCarValue([](VehicleController& c) { return c.speed(); }); });
    Probes::Register("car.x", [] { return PlayerCarValue([](VehicleController& c) { return c.transform().position().x; }); });
    Probes::Register("car.z", [] { return PlayerCarValue([](VehicleController& c) { return c.transform().position().z; }); });
    Probes::Register("car.y", [] { return PlayerCarValue([](VehicleController& c) { return c.transform().position().y; }); });
    // How upright the car stands: 1 on its wheels, 0 on its side, -1 on its roof.
    Probes::Register("car.up", [] { return PlayerCarValue([](VehicleController& c) { return c.transform().up().y; }); });
    // The gear is cast because PlayerCarValue handles floats alone.
    Probes::Register("car.gear", [] { return PlayerCarValue([](VehicleController& c) { return static_cast<float>(c.currentGear()); }); });
    // Compass degrees as the level files give them: 0 along +z, 90 along +x.
    Probes::Register("car.heading", [] {
        return PlayerCarValue([](VehicleController& c) {
            Vec3 f = c.transform().forward();
            // x comes before z so the angle runs from +z towards +x: forward (1, 0, 0) gives 90.
            // Facing -x gives -90, which the next line turns into 270. The factor is 180/pi, and
            // the height part of the direction is ignored.
            float d = std::atan2(f.x, f.z) * 57.29578f;
            return d < 0 ? d + 360 : d;
        });
    });

    // The player car's driving aids.
    auto aid = [](bool VehicleController::*member) {
        // The inner lambda copies the member pointer, since it is stored and called after aid has
        // returned. That capture, and the bool it reads, are why these probes don't go through
        // PlayerCarValue.
        return [member]() -> std::optional<std::string> {
            VehicleController* car = PlayerCar();
            if (!car) return std::nullopt;
            return ProbeText(car->*member);
        };
    };
    Probes::Register("VehicleController.tractionControl", aid(&VehicleController::tractionControl));
    Probes::Register("VehicleController.brakeAssist", aid(&VehicleController::brakeAssist));
    Probes::Register("VehicleController.steeringLimit", aid(&VehicleController::steeringLimit));
    Probes::Register("VehicleController.steeringAssist", aid(&VehicleController::steeringAssist));
    Probes::Register("car.maxForwardSpeed", [] { return PlayerCarValue([](VehicleController& c) { return c.maxForwardSpeed; }); });
    Probes::Register("car.maxReverseSpeed", [] { return PlayerCarValue([](VehicleController& c) { return c.maxReverseSpeed; }); });
    Probes::Register("car.rollingResistance", [] { return PlayerCarValue([](VehicleController& c) { return c.rollingResistance; }); });

}

}  // namespace vd
