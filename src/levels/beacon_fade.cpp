/*
 * Sets the beam's opacity from the car's distance over the ground, ignoring height, and switches
 * the renderer off when it reaches zero.
 */
#include "levels/beacon_fade.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace vd {

void BeaconFade::Start() {
    if (!car) {
        if (GameObject* player = GameObject::FindWithTag("Player")) car = player->handle();
    }
}

void BeaconFade::Update() {
    MeshRenderer* r = beam.get();
    GameObject* c = car.get();
    Material* m = r ? r->material() : nullptr;
    if (!m || !c) return;
    Vec3 d = c->transform().position() - transform().position();
    const float ground = std::sqrt(d.x * d.x + d.z * d.z);
    // With the defaults, a car 19 m away gives (19 - 8) / 22 = 0.5, so an alpha of 0.425. The two
    // distances must differ.
    const float t = Clamp01((ground - clearDistance) / (fullDistance - clearDistance));
    if (t == shown_) return;
    shown_ = t;
    Vec4 colour = m->color();
    colour.a = alpha * t;
    m->SetColor(colour);
    r->SetEnabled(t > 0);
}

}  // namespace vd
