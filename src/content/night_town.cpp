#include "content/night_town.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "content/mesh_kit.h"
#include "content/scenery.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace vd {
namespace {

constexpr float kPi = 3.14159265f;

// The sky's things sit this far from the eye: inside the interior view's far plane, and far
// enough that no building beyond them stands tall enough to be wrongly covered.
constexpr float kSkyRadius = 230.0f;
// Low enough to show above the chase view's horizon, at the far end of the north-south avenues.
constexpr float kMoonElevation = 10.0f, kMoonAzimuth = 4.0f;

const Vec3 kLampColour(1.0f, 0.78f, 0.45f);
// Lamps over the avenues: height of the head, distance between them, and the wire across
// the street they hang from (between the building fronts).
constexpr float kHangingHeight = 7.2f, kHangingSpacing = 28.0f, kSpanWire = 20.0f;
constexpr float kGlowSize = 2.4f;  // across the halo round a lamp head

Vec3 SkyDirection(float elevationDeg, float azimuthDeg) {
    const float el = elevationDeg * kPi / 180, az = azimuthDeg * kPi / 180;
    return {std::cos(el) * std::sin(az), std::sin(el), std::cos(el) * std::cos(az)};
}

// Turns a shape's +Y to face back along `dir` (towards the eye at the origin) and puts it at
// dir * distance.
Mat4 FacingCentre(const Vec3& dir, float distance, float size) {
    const Vec3 n = -dir;
    const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), n) + Vec3(1e-4f, 0, 0));
    const Vec3 other = glm::cross(n, side);
    Mat4 m(1.0f);
    m[0] = Vec4(side * size, 0);
    m[1] = Vec4(n * size, 0);
    m[2] = Vec4(other * size, 0);
    m[3] = Vec4(dir * distance, 1);
    return m;
}

void SetPixel(Image& img, int x, int y, const Vec3& c, float a = 1.0f) {
    std::uint8_t* p = img.Pixel(x, y);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255)); };
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(a);
}

// A window band: a row of panes in their frames, some lit in a household's colour, some dark.
// `lit` is the share of lit panes.
Image WindowRow(std::uint32_t seed, float lit) {
    constexpr int kPanes = 8, kPane = 8, kHeight = 8;
    const Vec3 frame(0.02f, 0.02f, 0.03f), dark(0.05f, 0.06f, 0.09f);
    const Vec3 lamps[] = {{1.0f, 0.82f, 0.48f}, {0.98f, 0.9f, 0.72f}, {1.0f, 0.64f, 0.32f}, {0.55f, 0.7f, 1.0f}};
    Image img(kPanes * kPane, kHeight);
    Lcg rng{seed};
    for (int pane = 0; pane < kPanes; ++pane) {
        const bool on = rng.Next() < lit;
        // Television blue is the rare one.
        const float pick = rng.Next();
        const Vec3 glow = lamps[pick < 0.4f ? 0 : pick < 0.7f ? 1 : pick < 0.9f ? 2 : 3] * (0.8f + 0.2f * rng.Next());
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kPane; ++x) {
                const bool glass = x > 0 && x < kPane - 1 && y > 0 && y < kHeight - 1;
                // A lit room is brighter near its ceiling lamp.
                const Vec3 c = !glass ? frame : on ? glow * (0.85f + 0.15f * (y / float(kHeight))) : dark;
                SetPixel(img, pane * kPane + x, y, c);
            }
        }
    }
    return img;
}

// The moon's face: pale, with a few darker seas. The disc's cap maps its uvs radially.
Image MoonImage() {
    constexpr int kSize = 64;
    const Vec2 seas[] = {{0.38f, 0.6f}, {0.58f, 0.42f}, {0.45f, 0.35f}, {0.64f, 0.66f}};
    const float radii[] = {0.14f, 0.12f, 0.08f, 0.07f};
    Image img(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Vec2 p((x + 0.5f) / kSize, (y + 0.5f) / kSize);
            float shade = 1.0f;
            for (int s = 0; s < 4; ++s) {
                const float d = glm::length(p - seas[s]) / radii[s];
                if (d < 1) shade -= 0.18f * (1 - d * d);
            }
            SetPixel(img, x, y, Vec3(0.96f, 0.95f, 0.86f) * shade);
        }
    }
    return img;
}

const Image& PoolImage() {
    static const Image img = LightPoolImage(64, 0.6f);
    return img;
}

std::shared_ptr<Material> Glow(const char* name, MaterialKind kind, const Vec3& colour, float intensity) {
    auto m = Material::Make(name, kind, Vec4(colour, 1));
    m->SetFloat("_Intensity", intensity);
    return m;
}

// A translucent spot lit from within: the pool image gives the shape, the emission the colour.
std::shared_ptr<Material> PoolMaterial(const char* name, const Vec3& colour) {
    auto m = Material::Make(name, MaterialKind::Transparent, {0, 0, 0, 1});
    m->SetColor("_EmissionColor", Vec4(colour, 1));
    m->SetMainTexture(&PoolImage());
    return m;
}

void Night(World& w) {
    if (auto* settings = w.FindObjectOfType<RenderSettings>()) {
        Environment& env = settings->environment;
        env.ambientSky = {0.15f, 0.18f, 0.28f};
        env.ambientGround = {0.05f, 0.05f, 0.07f};
        env.skyZenith = {0.01f, 0.015f, 0.05f};
        env.skyHorizon = {0.05f, 0.08f, 0.17f};
        env.skyGround = {0.02f, 0.02f, 0.03f};
        env.fog = FogMode::Linear;
        env.fogColor = env.skyHorizon;
        env.fogStart = 70;
        env.fogEnd = 420;
    }
    // Moonlight: faint and cold, from higher than the moon is drawn so the ground gets some,
    // and without shadows, whose depth pass is the most a frame would spend on them.
    for (Light* l : w.FindObjectsOfType<Light>()) {
        if (l->type != LightType::Directional) continue;
        l->transform().SetRotation(LookRotation(-SkyDirection(40, kMoonAzimuth)));
        l->color = {0.55f, 0.65f, 1.0f, 1};
        l->intensity = 0.3f;
        l->shadows = false;
    }
}

// The moon, its halo and the stars, kept round the eye so they never come nearer.
class NightSky : public Component {
public:
    void LateUpdate() override {
        if (Camera* c = Camera::main()) transform().SetPosition(c->transform().position());
    }
};

void Sky(World& w) {
    GameObject* sky = w.CreateObject("NightSky");
    sky->AddComponent<NightSky>();
    const Vec3 moonDir = SkyDirection(kMoonElevation, kMoonAzimuth);

    static const Image moonFace = MoonImage();
    auto moonMat = Glow("NightMoon", MaterialKind::Emissive, {1, 1, 1}, 1.7f);  // fog takes part of it back
    moonMat->SetMainTexture(&moonFace);
    MeshKit disc;
    disc.Add(*Mesh::Cylinder(1, 0.01f, 28), FacingCentre(moonDir, kSkyRadius, 6.0f));
    auto* moon = GameObject::Create("moon", sky)->AddComponent<MeshRenderer>(disc.Build(), moonMat);
    moon->castShadows = false;

    MeshKit halo;
    halo.Add(*Mesh::Plane(1, 1), FacingCentre(moonDir, kSkyRadius + 1, 48.0f));
    auto* haloR = GameObject::Create("moonHalo", sky)->AddComponent<MeshRenderer>(halo.Build(), PoolMaterial("NightMoonHalo", {0.5f, 0.6f, 0.8f}));
    haloR->castShadows = false;

    // Denser towards the horizon, where the chase view looks.
    MeshKit stars;
    auto quad = Mesh::Plane(1, 1);
    Lcg rng{20261224u};
    for (int i = 0; i < 260; ++i) {
        const float el = 5 + 60 * rng.Next() * rng.Next(), az = 360 * rng.Next();
        const Vec3 d = SkyDirection(el, az);
        if (glm::length(d - moonDir) < 0.12f) continue;  // the moon outshines its neighbours
        stars.Add(*quad, FacingCentre(d, kSkyRadius + 2, 0.7f + 0.9f * rng.Next()));
    }
    GameObject::Create("stars", sky)->AddComponent<MeshRenderer>(stars.Build(), Glow("NightStars", MaterialKind::Emissive, {0.85f, 0.88f, 1.0f}, 1.5f))
        ->castShadows = false;
}

}  // namespace

void NearestLamps::LateUpdate() {
    Camera* c = Camera::main();
    if (!c) return;
    const Vec3 eye = c->transform().position();
    order_.clear();
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        if (Light* l = lamps[i].get()) order_.push_back({glm::length(l->transform().position() - eye), i});
    }
    const std::size_t lit = std::min<std::size_t>(static_cast<std::size_t>(std::max(shining, 0)), order_.size());
    std::nth_element(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(lit), order_.end());
    for (std::size_t k = 0; k < order_.size(); ++k) lamps[order_[k].second]->SetEnabled(k < lit);
}

namespace {

// Three households' worth of window rows, from busy to mostly asleep; a building wears one.
void Windows(const TownFixtures& fixtures) {
    static const Image rows[] = {WindowRow(11u, 0.75f), WindowRow(23u, 0.5f), WindowRow(37u, 0.25f)};
    std::shared_ptr<Material> mats[3];
    for (int i = 0; i < 3; ++i) {
        mats[i] = Glow("NightWindows", MaterialKind::Emissive, {1, 1, 1}, 1.0f);
        mats[i]->SetMainTexture(&rows[i]);
    }
    std::uint32_t n = 0;
    for (MeshRenderer* r : fixtures.windows) r->SetMaterial(mats[(n++ * 2654435761u >> 13) % 3]);
}

// Each lamp: a light at its head, and a pool on the road under it, all pools one mesh. Only
// the lamps nearest the eye shine, so the renderer's few lights are never all taken by lamps
// and the car's own always light what is ahead; the pools carry the look everywhere else.
// The avenues have no lamp posts by day; after dark lamps hang over their middle on span
// wires, too thin to see against the night sky but for their glow.
void Lamps(World& w, const TownFixtures& fixtures) {
    struct Spot {
        Vec3 light, pool;
    };
    std::vector<Spot> spots;
    for (const TownFixtures::Lamp& lamp : fixtures.lamps) spots.push_back({lamp.head - Vec3(0, 0.3f, 0), lamp.head + lamp.toRoad * 2.0f});
    MeshKit heads, wires;
    auto head = Mesh::Box({0.5f, 0.22f, 0.5f});
    auto wire = Mesh::Box({kSpanWire, 0.05f, 0.05f});
    for (std::size_t i = 0; i + 1 < fixtures.avenues.size(); i += 2) {
        const Vec3 from = fixtures.avenues[i], to = fixtures.avenues[i + 1];
        const float length = glm::length(to - from);
        if (length < 1) continue;
        const Vec3 along = (to - from) / length;
        for (float t = kHangingSpacing * 0.5f; t < length; t += kHangingSpacing) {
            const Vec3 p = from + along * t;
            heads.Add(*head, Pose(p + Vec3(0, kHangingHeight, 0)));
            wires.Add(*wire, Pose(p + Vec3(0, kHangingHeight + 0.2f, 0), {0, std::atan2(along.x, along.z) * 180 / kPi, 0}));
            spots.push_back({p + Vec3(0, kHangingHeight - 0.3f, 0), p});
        }
    }
    GameObject* root = w.CreateObject("NightLamps");
    if (!heads.empty()) {
        GameObject::Create("hangingLamps", root)->AddComponent<MeshRenderer>(heads.Build(), Glow("NightLampHead", MaterialKind::Emissive, {1.0f, 0.92f, 0.7f}, 1.0f))
            ->castShadows = false;
        GameObject::Create("spanWires", root)->AddComponent<MeshRenderer>(wires.Build(), Material::Make("NightSpanWire", MaterialKind::Opaque, {0.05f, 0.05f, 0.06f, 1}))
            ->castShadows = false;
    }
    auto* nearest = root->AddComponent<NearestLamps>();
    MeshKit pools, glows;
    auto quad = Mesh::Plane(1, 1);
    for (const Spot& s : spots) {
        // A soft glow round the head, seen from any side: two crossed upright quads, each
        // drawn both ways.
        for (float yaw : {0.0f, 90.0f}) {
            for (float pitch : {90.0f, -90.0f}) glows.Add(*quad, Pose(s.light + Vec3(0, 0.3f, 0), {pitch, yaw, 0}, Vec3(kGlowSize)));
        }
        GameObject* o = GameObject::Create("lampLight", root);
        o->transform().SetPosition(s.light);
        Light* l = o->AddComponent<Light>();
        l->type = LightType::Point;
        l->color = Vec4(kLampColour, 1);
        l->intensity = 1.4f;
        l->range = 16;
        nearest->lamps.push_back(l->HandleAs<Light>());
        pools.Add(*quad, Pose({s.pool.x, 0.02f, s.pool.z}, Vec3(0.0f), {15, 1, 15}));
    }
    if (pools.empty()) return;
    for (auto [name, kit] : {std::pair{"lampPools", &pools}, std::pair{"lampGlows", &glows}}) {
        auto* r = GameObject::Create(name, root)->AddComponent<MeshRenderer>(kit->Build(), PoolMaterial("NightLampPool", kLampColour));
        r->castShadows = false;
        r->receiveShadows = false;
    }
}

}  // namespace

Image LightPoolImage(int size, float peak) {
    size = std::max(size, 2);
    Image img(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            const float f = Clamp01(1 - (dx * dx + dy * dy));
            SetPixel(img, x, y, Vec3(1.0f), peak * f * std::sqrt(f));
        }
    }
    return img;
}

void DressTownForNight(World& world, const TownFixtures& fixtures) {
    Night(world);
    Windows(fixtures);
    Lamps(world, fixtures);
    Sky(world);
}

}  // namespace vd
