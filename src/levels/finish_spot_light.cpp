#include "levels/finish_spot_light.h"

#include <algorithm>
#include <string>

#include "levels/game_manager.h"
#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/mesh_renderer.h"

namespace vd {

void FinishSpotLight::Start() {
    GameObject* finish = GameObject::Find("finish");
    if (!finish) return;
    finish_ = finish->handle();
    for (MeshRenderer* r : finish->GetComponentsInChildren<MeshRenderer>(true)) {
        Material* m = r->material();
        const std::string& name = r->gameObject().name();
        std::vector<Material*>& list = name == "spotHalo" ? halo_ : glow_;
        if ((name == "spotGlow" || name == "spotHalo") && m && std::find(list.begin(), list.end(), m) == list.end()) {
            list.push_back(m);
        }
    }
    // The square is drawn for a half size of 1 m: it takes the controller's tolerance.
    float half = manager.get() ? manager->degree : 0.8f;
    if (Transform* square = finish->transform().Find("spotSquare")) square->SetLocalScale({half, 1, half});
    if (Transform* ticks = finish->transform().Find("spotTicks")) ticks->SetLocalScale({1, 1, half});
    if (Transform* beacon = finish->transform().Find("bayBeacon")) beacon_ = beacon->gameObject().handle();
    Paint(outside);
}

void FinishSpotLight::Paint(const Vec4& colour) {
    for (Material* m : glow_) m->SetColor(colour);
    // The square over the roof keeps its see-through alpha and glows as the paint does.
    for (Material* m : halo_) {
        m->SetColor(Vec4(Vec3(colour), haloAlpha));
        m->SetColor("_EmissionColor", Vec4(Vec3(colour) * 0.7f, 1));
    }
}

void FinishSpotLight::Update() {
    GameObject* finish = finish_.get();
    GameManager* gm = manager.get();
    if (!finish || !gm) return;
    bool in = GameManager::EndGameState;
    if (in != lit_) {
        lit_ = in;
        Paint(in ? inside : outside);
    }
    if (GameObject* beacon = beacon_.get()) {
        GameObject* car = gm->car.get();
        Vec3 d = car ? car->transform().position() - finish->transform().position() : Vec3(1e3f);
        bool far = d.x * d.x + d.z * d.z > beaconHideDistance * beaconHideDistance;
        if (beacon->activeSelf() != far) beacon->SetActive(far);
        // A slow turn, so it reads as a marker and not as a prop.
        beacon->transform().Rotate({0, 60.0f * Time::deltaTime(), 0});
    }
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"FinishSpotLight.lit", []() -> std::optional<std::string> {
         FinishSpotLight* f = FindObjectOfType<FinishSpotLight>();
         if (!f) return std::nullopt;
         return ProbeText(f->lit());
     }},
};
}  // namespace

}  // namespace vd
