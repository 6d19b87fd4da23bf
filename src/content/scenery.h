#pragma once
// Small helpers every map builder uses: a seeded sequence, so a map is laid out the same way on
// every run and every machine; a plain painted material; a mesh drawn under a parent.
#include <cstdint>
#include <memory>

#include "platform/core/math.h"
#include "platform/render/material.h"

namespace vd {

class GameObject;
class Mesh;

// A linear congruential sequence: cheap, and the same numbers everywhere for the same seed.
struct Lcg {
    std::uint32_t state;
    float Next() {  // in [0, 1)
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
    int Below(int n) { return static_cast<int>(Next() * n) % n; }
};

// A plain material of colour c.
std::shared_ptr<Material> SceneryMaterial(const char* name, const Vec3& c, float gloss = 0.1f,
                                          MaterialKind kind = MaterialKind::Opaque);

// A renderer of mesh under parent at p, turned yaw degrees about Y and scaled.
GameObject* Draw(GameObject* parent, const char* name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat,
                 const Vec3& p = Vec3(0.0f), const Vec3& scale = Vec3(1.0f), float yaw = 0, bool shadows = true);

}  // namespace vd
