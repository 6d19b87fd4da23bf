#include "app/probes.h"

#include <charconv>
#include <cmath>
#include <map>

#include "ads/ad_manager.h"
#include "ads/cross_promotion.h"
#include "controls/button_ic.h"
#include "controls/car_reset.h"
#include "controls/gear_box.h"
#include "controls/ok_kontrol.h"
#include "cameras/camera_controller.h"
#include "cameras/mobile_drag.h"
#include "controls/engine_sound.h"
#include "controls/gear_box.h"
#include "controls/manager_audio.h"
#include "ads/reward_free.h"
#include "localization/localization_service.h"
#include "menu/decorations.h"
#include "platform/audio/audio.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui_system.h"
#include "controls/steer.h"
#include "controls/vehicle_input_bridge.h"
#include "levels/finish_spot_light.h"
#include "levels/free_roam.h"
#include "levels/level_buttons.h"
#include "levels/manager_lap.h"
#include "levels/ramps_menu.h"
#include "menu/menu.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/render/text_mesh.h"
#include "platform/core/world.h"
#include "platform/vehicle/vehicle_controller.h"
#include "track/direction_signs.h"
#include "track/track_triggers.h"
#include "track/world_floor.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"

namespace vd {
namespace {
std::map<std::string, Probes::Reader, std::less<>>& Registry() {
    static std::map<std::string, Probes::Reader, std::less<>> registry;
    return registry;
}
}  // namespace

void Probes::Register(std::string name, Reader reader) { Registry()[std::move(name)] = std::move(reader); }

std::optional<std::string> Probes::Read(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    if (it == r.end() || !it->second) return std::nullopt;
    return it->second();
}

bool Probes::Exists(std::string_view name) { return Registry().find(name) != Registry().end(); }

std::vector<std::string> Probes::Names() {
    std::vector<std::string> out;
    for (const auto& [k, v] : Registry()) out.push_back(k);
    return out;
}

namespace {
// The player's car: the first car component on an object tagged "Player".
VehicleController* PlayerCar() {
    for (VehicleController* c : FindObjectsOfType<VehicleController>()) {
        if (c->gameObject().CompareTag("Player")) return c;
    }
    return nullptr;
}

std::optional<std::string> PlayerCarValue(float (*read)(VehicleController&)) {
    VehicleController* car = PlayerCar();
    if (!car) return std::nullopt;
    return ProbeText(read(*car));
}

template <class C, class T>
void Field(const char* name, T C::*member) {
    Probes::Register(name, [member]() -> std::optional<std::string> {
        C* c = FindObjectOfType<C>();
        if (!c) return std::nullopt;
        return ProbeText(c->*member);
    });
}
}  // namespace

std::string ProbeText(bool v) { return v ? "true" : "false"; }
std::string ProbeText(int v) { return std::to_string(v); }
std::string ProbeText(long long v) { return std::to_string(v); }
std::string ProbeText(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}
std::string ProbeText(float v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

void RegisterGameProbes() {
    Probes::Register("time.scale", [] { return ProbeText(Time::timeScale()); });
    Probes::Register("time.time", [] { return ProbeText(Time::time()); });
    Probes::Register("time.frameCount", [] { return ProbeText(static_cast<long long>(Time::frameCount())); });
    Probes::Register("scene.name", [] { return SceneManager::activeSceneName(); });
    // The keyboard and pad focus: the focused control's name while the focus shows, else "".
    Probes::Register("ui.focus", []() -> std::optional<std::string> {
        UiSystem* ui = UiSystem::Current();
        if (!ui) return std::nullopt;
        const UiNavigator& n = ui->navigator();
        return n.visible() ? n.focused()->gameObject().name() : std::string();
    });
    Probes::Register("Audio.listenerVolume", [] { return ProbeText(Audio::listenerVolume()); });
    Probes::Register("Audio.paused", [] { return ProbeText(Audio::paused()); });
    Probes::Register("ADManager.currentAD", [] { return std::string(ADNameToString(ADManager::currentAD)); });
    Probes::Register("ADManager.instance", [] { return ProbeText(static_cast<bool>(ADManager::instance)); });
    Probes::Register("car.speed", [] { return PlayerCarValue([](VehicleController& c) { return c.speed(); }); });
    Probes::Register("car.x", [] { return PlayerCarValue([](VehicleController& c) { return c.transform().position().x; }); });
    Probes::Register("car.z", [] { return PlayerCarValue([](VehicleController& c) { return c.transform().position().z; }); });
    Probes::Register("car.y", [] { return PlayerCarValue([](VehicleController& c) { return c.transform().position().y; }); });
    // Compass degrees as the level files give them: 0 along +z, 90 along +x.
    Probes::Register("car.heading", [] {
        return PlayerCarValue([](VehicleController& c) {
            Vec3 f = c.transform().forward();
            float d = std::atan2(f.x, f.z) * 57.29578f;
            return d < 0 ? d + 360 : d;
        });
    });

    // The class-wide play state.
    auto value = [](const char* name, auto* field) {
        Probes::Register(name, [field]() -> std::optional<std::string> { return ProbeText(*field); });
    };
    value("VehicleInputBridge.gaz", &VehicleInputBridge::gaz);
    value("VehicleInputBridge.fren", &VehicleInputBridge::fren);
    value("VehicleInputBridge.elFreni", &VehicleInputBridge::elFreni);
    value("VehicleInputBridge.brake", &VehicleInputBridge::brake);
    value("steer.wheelAngle", &steer::wheelAngle);
    value("CollisionDetect.gameOver", &CollisionDetect::gameOver);
    value("mission_failed.m_failed", &mission_failed::m_failed);
    value("t_light_red.kirmizi", &t_light_red::kirmizi);
    value("Finish_Collision.Finish", &Finish_Collision::Finish);
    value("OkManager.ileri_git", &OkManager::ileri_git);
    value("OkManager.saga_don", &OkManager::saga_don);
    value("OkManager.sola_don", &OkManager::sola_don);
    value("OkManager.sign", &OkManager::sign);
    value("Level_Park.selectedLeveL_park", &Level_Park::selectedLeveL_park);
    value("Level_Career.selectedLeveL_career", &Level_Career::selectedLeveL_career);
    value("Level_Cp.selectedLeveL_cp", &Level_Cp::selectedLeveL_cp);
    value("Level_Lap.selectedLeveL_lap", &Level_Lap::selectedLeveL_lap);
    value("Level_Ramps.selectedLeveL_ramps", &Level_Ramps::selectedLeveL_ramps);
    value("Menu.career", &Menu::career);
    value("Menu.checkpoint", &Menu::checkpoint);
    value("button_ic.frenDurumu", &button_ic::frenDurumu);
    value("steer.wheelBeingHeld", &steer::wheelBeingHeld);
    value("ok_kontrol.sol_deger", &ok_kontrol::sol_deger);
    value("ok_kontrol.sag_deger", &ok_kontrol::sag_deger);
    value("ok_kontrol.sol_deger2", &ok_kontrol::sol_deger2);
    value("ok_kontrol.sag_deger2", &ok_kontrol::sag_deger2);
    value("GearBox.manuelGear", &GearBox::manuelGear);
    value("Manager_Lap.EndGameState", &Manager_Lap::EndGameState);
    value("Ramps_Menu.EndGameState", &Ramps_Menu::EndGameState);

    // Fields of the first such component in the scene.
    auto field = [](const char* name, auto read) {
        Probes::Register(name, [read]() -> std::optional<std::string> { return read(); });
    };
    auto buttons = [](auto member) {
        return [member]() -> std::optional<std::string> {
            button_ic* b = FindObjectOfType<button_ic>();
            if (!b) return std::nullopt;
            return ProbeText(b->*member);
        };
    };
    field("button_ic.vitesDurumu", buttons(&button_ic::vitesDurumu));
    field("button_ic.isManuel", buttons(&button_ic::isManuel));
    field("button_ic.pause_degeri", buttons(&button_ic::pause_degeri));
    field("button_ic.timer", buttons(&button_ic::timer));
    field("button_ic.buttonPressedRight", buttons(&button_ic::buttonPressedRight));
    field("button_ic.buttonPressedLeft", buttons(&button_ic::buttonPressedLeft));
    field("button_ic.buttonPressedAll", buttons(&button_ic::buttonPressedAll));
    field("Free_menu.ran", []() -> std::optional<std::string> {
        Free_menu* f = FindObjectOfType<Free_menu>();
        if (!f) return std::nullopt;
        return ProbeText(f->ran);
    });
    // The player car's driving aids.
    auto aid = [](bool VehicleController::*member) {
        return [member]() -> std::optional<std::string> {
            VehicleController* car = PlayerCar();
            if (!car) return std::nullopt;
            return ProbeText(car->*member);
        };
    };
    field("VehicleController.tractionControl", aid(&VehicleController::tractionControl));
    field("VehicleController.brakeAssist", aid(&VehicleController::brakeAssist));
    field("VehicleController.steeringLimit", aid(&VehicleController::steeringLimit));
    field("VehicleController.steeringAssist", aid(&VehicleController::steeringAssist));
    Field("CarReset.resetLimiter", &CarReset::resetLimiter);
    Field("WorldFloor.rescues", &WorldFloor::rescues);
    Field("GearBox.lastGearValue", &GearBox::lastGearValue);
    Field("EngineSound.isManuel", &EngineSound::isManuel);
    Field("EngineSound.tempDrift", &EngineSound::tempDrift);
    Field("EngineSound.gear", &EngineSound::gear);
    Field("EngineSound.wheelsSpeed", &EngineSound::wheelsSpeed);
    Field("EngineSound.engineSpeed", &EngineSound::engineSpeed);
    Field("EngineSound.currentDampingRate", &EngineSound::currentDampingRate);
    Field("EngineSound.skidRatio", &EngineSound::skidRatio);
    Field("EngineSound.exhaustVolumeBoost", &EngineSound::exhaustVolumeBoost);
    Probes::Register("FinishSpotLight.lit", []() -> std::optional<std::string> {
        FinishSpotLight* f = FindObjectOfType<FinishSpotLight>();
        if (!f) return std::nullopt;
        return ProbeText(f->lit());
    });
    Field("MobileDrag.nextCamIndex", &MobileDrag::nextCamIndex);
    Field("MobileDrag.orbitX", &MobileDrag::orbitX);
    Field("MobileDrag.orbitY", &MobileDrag::orbitY);
    Field("CameraController.orbitX", &CameraController::orbitX);
    Field("CameraController.orbitY", &CameraController::orbitY);
    Field("CameraController.TPSTiltAngle", &CameraController::TPSTiltAngle);
    Field("Manager_Audio.BackGroundAudios", &Manager_Audio::BackGroundAudios);
    Field("Manager_Audio.vol", &Manager_Audio::vol);
    Probes::Register("car.maxForwardSpeed", [] { return PlayerCarValue([](VehicleController& c) { return c.maxForwardSpeed; }); });
    Probes::Register("car.maxReverseSpeed", [] { return PlayerCarValue([](VehicleController& c) { return c.maxReverseSpeed; }); });
    Probes::Register("car.rollingResistance", [] { return PlayerCarValue([](VehicleController& c) { return c.rollingResistance; }); });
    Probes::Register("car.wheelsToEngineRatio", []() -> std::optional<std::string> {
        EngineSound* sound = FindObjectOfType<EngineSound>();
        if (!sound) return std::nullopt;
        return ProbeText(sound->settings.wheelsToEngineRatio);
    });
    value("Reward_Free.izlendimi_free", &Reward_Free::izlendimi_free);
    value("Reward_Free.izlendimi_drift", &Reward_Free::izlendimi_drift);
    value("Reward_Free.izlendimi_stunt", &Reward_Free::izlendimi_stunt);
    value("Reward_Free.izlendimi_race", &Reward_Free::izlendimi_race);
    value("Reward_Free.izlendimi_night", &Reward_Free::izlendimi_night);
    value("CrossPromotion.isFirstOpen", &CrossPromotion::isFirstOpen);
    Probes::Register("Audio.listenerVolume", [] { return ProbeText(Audio::listenerVolume()); });
    Probes::Register("LocalizationService._localization", []() -> std::optional<std::string> {
        if (!Localization::LocalizationService::IsLive()) return std::nullopt;
        auto* s = FindObjectOfType<Localization::LocalizationService>(true);
        if (!s) return std::nullopt;
        return s->Localization();
    });

    // The menu controller's fields: its selections, and where its panels and marks stand.
    auto menuValue = [](std::string name, auto read) {
        Probes::Register("Menu." + name, [read]() -> std::optional<std::string> {
            Menu* m = FindObjectOfType<Menu>(true);
            if (!m) return std::nullopt;
            return read(*m);
        });
    };
    auto x = [](const Handle<GameObject>& o) -> std::optional<std::string> {
        if (GameObject* g = o.get()) return ProbeText(g->transform().localPosition().x);
        return std::nullopt;
    };
    menuValue("ana_menu.x", [x](Menu& m) { return x(m.ana_menu); });
    menuValue("modes.x", [x](Menu& m) { return x(m.modes); });
    menuValue("garage.x", [x](Menu& m) { return x(m.garage); });
    menuValue("settings.x", [x](Menu& m) { return x(m.settings); });
    menuValue("rate.x", [x](Menu& m) { return x(m.rate); });
    menuValue("confirmation.x", [x](Menu& m) { return x(m.confirmation); });
    menuValue("kutu_.x", [x](Menu& m) { return x(m.kutu_); });
    menuValue("kutu_.y", [](Menu& m) -> std::optional<std::string> {
        if (GameObject* g = m.kutu_.get()) return ProbeText(g->transform().localPosition().y);
        return std::nullopt;
    });
    for (int i = 0; i < 4; ++i) {
        menuValue("kutu[" + std::to_string(i) + "].x", [i](Menu& m) -> std::optional<std::string> {
            if (RectTransform* r = m.kutu[static_cast<std::size_t>(i)].get()) return ProbeText(r->transform().localPosition().x);
            return std::nullopt;
        });
    }
    for (int i = 0; i < 3; ++i) {
        menuValue("konum[" + std::to_string(i) + "].x", [i](Menu& m) -> std::optional<std::string> {
            if (RectTransform* r = m.konum[static_cast<std::size_t>(i)].get()) return ProbeText(r->transform().localPosition().x);
            return std::nullopt;
        });
    }
    auto menuField = [&menuValue](const char* name, int Menu::*f) {
        menuValue(name, [f](Menu& m) -> std::optional<std::string> { return ProbeText(m.*f); });
    };
    menuField("jant_str", &Menu::jant_str);
    menuField("renk_str", &Menu::renk_str);
    menuField("camRenk_str", &Menu::camRenk_str);
    menuField("neon_str", &Menu::neon_str);
    menuField("spoyler_str", &Menu::spoyler_str);
    menuField("decal_str", &Menu::decal_str);
    menuField("detail_str", &Menu::detail_str);
    menuField("detailon_str", &Menu::detailon_str);
    menuField("cover_str", &Menu::cover_str);
    menuField("egzoz_str", &Menu::egzoz_str);
    menuField("driver_str", &Menu::driver_str);
    menuValue("plakaText", [](Menu& m) -> std::optional<std::string> {
        if (TextMesh* t = m.plakaText.get()) return t->text();
        return std::nullopt;
    });
    Probes::Register("Menu.instance", [] { return ProbeText(static_cast<bool>(Menu::instance.get())); });

    // The first such decoration in the scene.
    Probes::Register("PingPong.scale", []() -> std::optional<std::string> {
        PingPong* p = FindObjectOfType<PingPong>(true);
        if (!p) return std::nullopt;
        return ProbeText(p->transform().localScale().x);
    });
    Probes::Register("CamBackgraund.index", []() -> std::optional<std::string> {
        CamBackgraund* c = FindObjectOfType<CamBackgraund>(true);
        if (!c) return std::nullopt;
        return ProbeText(c->index);
    });

    RegisterGarageProbes();
}

}  // namespace vd
