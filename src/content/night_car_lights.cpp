/*
 * Gives the player's car and the traffic their lights for the dark. AddNightLights runs once on a
 * car: it relights the tail lamps, hangs two point lights ahead of the nose and adds a LowBeam
 * that holds handles to two flat pools. From then on LowBeam::LateUpdate reads the wheel contacts,
 * has PoseOnGround turn them into a pose on the road, moves both pools there and sets the tail
 * glow by the brake lamp. The pools are objects of the world, not children of the car, so body
 * roll and pitch do not carry them along. AddTrafficLamps stands apart from this and needs no
 * update.
 */
#include "content/night_car_lights.h"

#include <cmath>
#include <memory>
#include <tuple>

#include "controls/player_car_parts.h"
#include "content/mesh_kit.h"
#include "content/night_town.h"
#include "content/player_car.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/traffic/traffic_car.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vd {
namespace {

// The low beam on the road, in the car's frame: from under the bumper to where it fades out.
constexpr float kBeamNear = 1.8f, kBeamFar = 28.0f, kBeamWidth = 13.0f;
// Just clear of the road paint, which lies 6 mm up.
constexpr float kPoolLift = 0.03f;
const Vec3 kTailRed(1.0f, 0.05f, 0.03f);

// Eases from 0 at e0 to 1 at e1, level at both ends, and holds those values outside; Smooth(12,
// 28, 20) is 0.5. The two edges must differ, or it divides by zero.
float Smooth(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Pool gives its material a pointer to the image, so the image is a static that outlasts the call.
const Image& TailImage() {
    static const Image img = LightPoolImage(32, 0.5f);
    return img;
}

// The base colour is black and the tint sits in the emission, the property LateUpdate rewrites
// when braking. Each pool has a material of its own, so that change leaves the beam alone.
std::shared_ptr<Material> Pool(const char* name, const Image& shape, const Vec3& colour) {
    auto m = Material::Make(name, MaterialKind::Transparent, {0, 0, 0, 1});
    m->SetColor("_EmissionColor", Vec4(colour, 1));
    m->SetMainTexture(&shape);
    return m;
}

GameObject* PoolObject(World& w, const char* name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat) {
    GameObject* o = w.CreateObject(name);
    auto* r = o->AddComponent<MeshRenderer>(mesh, mat);
    r->castShadows = false;
    r->receiveShadows = false;
    return o;
}

void PointLight(GameObject* car, const char* name, const Vec3& at, float range, float intensity) {
    GameObject* o = GameObject::Create(name, car);
    o->transform().SetLocalPosition(at);
    Light* l = o->AddComponent<Light>();
    l->type = LightType::Point;
    l->color = {1.0f, 0.96f, 0.86f, 1};
    l->range = range;
    l->intensity = intensity;
}

}  // namespace

const Image& LowBeamShape() {
    static const Image img = [] {
        constexpr int kW = 64, kH = 128;
        Image out(kW, kH);
        for (int y = 0; y < kH; ++y) {
            // Rows run from the far end (top) to the bumper.
            const float d = kBeamNear + (1 - (y + 0.5f) / kH) * (kBeamFar - kBeamNear);
            // The fan's half width grows with distance: 3.8 m at 10 m out. Past about 19 m it
            // exceeds the strip's 6.5 m, where the cap below takes over.
            const float halfWidth = 0.8f + 0.3f * d;
            // Rises from 1.8 to 4.5 m, stays full up to 12 m, then fades to nothing at 28 m.
            const float along = Smooth(kBeamNear, 4.5f, d) * (1 - Smooth(12.0f, kBeamFar, d));
            for (int x = 0; x < kW; ++x) {
                const float side = std::fabs((x + 0.5f) / kW - 0.5f) * kBeamWidth;
                // Full over the inner 60 percent of the half width, zero at its edge: at 10 m out,
                // full to 2.28 m and gone by 3.8 m. Even at the far end 60 percent is about 5.5 m,
                // below the 6.5 m cap, so the edges stay in order.
                const float across = 1 - Smooth(halfWidth * 0.6f, std::fmin(halfWidth, kBeamWidth * 0.5f), side);
                std::uint8_t* p = out.Pixel(x, y);
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(std::lround(255 * 0.5f * along * across));
            }
        }
        return out;
    }();
    return img;
}

GroundPose PoseOnGround(const Vec3& carPosition, const Quat& carRotation, const std::array<Vec3, 4>& contacts,
                        const std::array<bool, 4>& grounded, float& lastHeight) {
    Vec3 up = carRotation * Vec3(0, 1, 0);
    if (grounded[0] && grounded[1] && grounded[2] && grounded[3]) {
        // Rear axle middle to front axle middle, then left side to right side. Crossed in this
        // order they point up; swapped, they would turn the pool over.
        const Vec3 along = (contacts[0] + contacts[1] - contacts[2] - contacts[3]) * 0.5f;
        const Vec3 across = (contacts[1] + contacts[3] - contacts[0] - contacts[2]) * 0.5f;
        const Vec3 n = glm::cross(along, across);
        // Contacts that coincide or lie on one line span no plane; the car's own up and the last
        // height then stand in.
        if (glm::length(n) > 1e-4f) {
            up = glm::normalize(n);
            const Vec3 centre = (contacts[0] + contacts[1] + contacts[2] + contacts[3]) * 0.25f;
            // With the origin 0.45 m above flat ground this is -0.45, and the pool ends up 0.42 m
            // below the origin once the lift is added.
            lastHeight = glm::dot(centre - carPosition, up);
        }
    }
    Vec3 forward = carRotation * Vec3(0, 0, 1);
    // Takes out the part along the normal, so the heading lies in the ground plane and the pool
    // does not pitch with the body.
    forward -= up * glm::dot(forward, up);
    if (glm::length(forward) < 1e-4f) forward = carRotation * Vec3(0, -1, 0);  // nose straight up or down
    return {carPosition + up * (lastHeight + kPoolLift), LookRotation(glm::normalize(forward), up)};
}

// Looked up through the handle on each call; null when the glow or its renderer is missing, which
// the caller has to test.
Material* LowBeam::GlowMaterial() const {
    GameObject* glow = tailGlow.get();
    MeshRenderer* r = glow ? glow->GetComponent<MeshRenderer>() : nullptr;
    return r ? r->material() : nullptr;
}

void LowBeam::LateUpdate() {
    auto* vc = GetComponent<VehicleController>();
    if (!vc) return;
    std::array<Vec3, 4> contacts;
    std::array<bool, 4> grounded;
    for (int i = 0; i < 4; ++i) {
        contacts[i] = vc->wheels[i].contactPoint;
        grounded[i] = vc->wheels[i].grounded;
    }
    // groundHeight goes in by reference and so carries the last grounded height over to frames
    // with a wheel in the air.
    const GroundPose pose = PoseOnGround(transform().position(), transform().rotation(), contacts, grounded, groundHeight);
    for (GameObject* o : {beam.get(), tailGlow.get()}) {
        if (o) o->transform().SetPose(pose.position, pose.rotation);
    }
    if (Material* m = GlowMaterial()) {
        // Braking is read from whether the brake lamp object is switched on; without a lamp the
        // glow stays at its dim 0.45.
        const bool braking = stop && stop->activeSelf();
        m->SetColor("_EmissionColor", Vec4(kTailRed * (braking ? 1.0f : 0.45f), 1));
    }
}

void AddNightLights(GameObject* car) {
    PlayerCarParts* parts = FindCarParts(car);
    if (!parts) return;
    World& w = car->world();

    // The tail lamps lit: dimmer than the brake lamp, which still shows over them.
    if (Transform* tail = car->transform().Find("taillights")) {
        if (auto* r = tail->gameObject().GetComponent<MeshRenderer>()) {
            auto lit = Material::Make("NightTaillight", MaterialKind::Emissive, {0.7f, 0.04f, 0.03f, 1});
            r->SetMaterial(lit);
        }
    }
    // What the beams reach: the road ahead, walls and cars in the way. Far enough out that the
    // car's own nose stays dark.
    PointLight(car, "lowBeamNear", {0, 1.6f, 10.0f}, 14, 1.0f);
    PointLight(car, "lowBeamFar", {0, 1.6f, 20.0f}, 16, 0.8f);

    MeshKit beam;
    // The offset is baked into the mesh: centred at 14.9 m, the strip covers 1.8 to 28 m ahead.
    // With the tail mesh built the same way, one pose at the car's origin serves both pools.
    beam.Add(*Mesh::Plane(kBeamWidth, kBeamFar - kBeamNear), Pose({0, 0, (kBeamNear + kBeamFar) * 0.5f}));
    MeshKit tail;
    tail.Add(*Mesh::Plane(2.6f, 2.2f), Pose({0, 0, -3.0f}));
    auto* low = car->AddComponent<LowBeam>();
    low->beam = PoolObject(w, "lowBeam", beam.Build(), Pool("NightLowBeam", LowBeamShape(), {1.0f, 0.95f, 0.82f}))->handle();
    // Starts at the same 0.45 that LateUpdate uses when not braking, so the first update causes no
    // jump.
    low->tailGlow = PoolObject(w, "tailGlow", tail.Build(), Pool("NightTailGlow", TailImage(), kTailRed * 0.45f))->handle();
    low->stop = parts->stop;
}

void AddTrafficLamps(World& world) {
    auto pair = [](float z) {
        MeshKit k;
        for (float x : {-0.6f, 0.6f}) k.Add(*Mesh::Box({0.34f, 0.12f, 0.04f}), Pose({x, 0.68f, z}));
        return k.Build();
    };
    // Just proud of the body's nose and tail (4.4 m long).
    auto heads = pair(2.21f), tails = pair(-2.21f);
    auto white = Material::Make("NightTrafficHead", MaterialKind::Emissive, {1.0f, 0.96f, 0.84f, 1});
    auto red = Material::Make("NightTrafficTail", MaterialKind::Emissive, {0.75f, 0.04f, 0.03f, 1});
    // Reaches only the traffic cars that exist at the time of the call, and a second call would
    // add a second set of lamps.
    for (TrafficCar* t : world.FindObjectsOfType<TrafficCar>()) {
        for (auto [name, mesh, mat] : {std::tuple{"headlamps", heads, white}, std::tuple{"taillamps", tails, red}}) {
            auto* r = GameObject::Create(name, &t->gameObject())->AddComponent<MeshRenderer>(mesh, mat);
            r->castShadows = false;
        }
    }
}

}  // namespace vd
