#pragma once
// The CPU half of drawing a camera's view: what is in the frustum, grouped so that equal
// mesh + material pairs go down in one instanced draw, glass sorted back to front. No GL here,
// so tests and benchmarks run it without a window.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace vd {

class World;

struct FrustumPlane {
    Vec3 normal{0.0f};
    float d = 0;  // inside where dot(normal, p) + d >= 0
};

enum class CullResult { Outside, Intersects, Inside };

class Frustum {
public:
    // From an OpenGL-style view-projection matrix (clip space -w..w on every axis).
    static Frustum FromMatrix(const Mat4& viewProjection);
    CullResult Test(const Bounds& box) const;
    bool Visible(const Bounds& box) const { return Test(box) != CullResult::Outside; }
    FrustumPlane planes[6];
};

// One sub-mesh of one renderer, in world space.
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    int subMesh = 0;
    Mat4 model{1.0f};
    Bounds worldBounds;
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
};

// instanceCount models from instances[firstInstance], all with the same mesh, sub-mesh and material.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    int subMesh = 0;
    bool receiveShadows = true;
    bool lampLit = false;  // some instance is within reach of a point light
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
    Bounds bounds;  // around every instance (which lamps reach the batch)
};

struct DrawPlan {
    std::vector<Mat4> instances;
    std::vector<DrawBatch> opaque;       // opaque, cutout and emissive, grouped by material then mesh
    std::vector<DrawBatch> transparent;  // one instance each, farthest first
    std::size_t culled = 0;
    void Clear() {
        instances.clear();
        opaque.clear();
        transparent.clear();
        culled = 0;
    }
};

// Every enabled renderer and text mesh on an active object of the world.
void CollectDrawItems(World& world, std::vector<DrawItem>& out);

// What a view sees: items on a layer in cullingMask and inside the frustum, near before far
// inside each batch and batches front to back within each kind of material. shadowCasters keeps only opaque-kind items that cast shadows (the sun's
// depth pass). Items within reach of a lamp (spheres: centre, range) batch apart from the
// rest, so lamps cost shading only where they shine; likewise items outside the sun's shadow
// sphere (centre, radius) are drawn as not receiving shadows, there being none to receive.
void PlanDraws(const std::vector<DrawItem>& items, const Frustum& frustum, const Vec3& eye,
               std::uint32_t cullingMask, bool shadowCasters, DrawPlan& out,
               const std::vector<Vec4>& lamps = {}, const Vec4* shadowSphere = nullptr);

}  // namespace vd
