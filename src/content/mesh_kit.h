#pragma once
// Static car parts and town blocks are many small shapes; merging the shapes that share a
// material into one mesh keeps them to one draw call each, which llvmpipe needs.
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace vd {

// Paint on a surface (a road's lines, kerbs, a start line) in depth layer `layer` over it.
std::shared_ptr<Material> Layered(std::shared_ptr<Material> material, int layer);

// Translation, then Z-X-Y euler degrees, then scale: the same order a Transform uses.
Mat4 Pose(const Vec3& position, const Vec3& eulerDegrees = Vec3(0.0f), const Vec3& scale = Vec3(1.0f));

class MeshKit {
public:
    // Appends the shape moved by m (normals follow; a mirroring m keeps faces outward).
    MeshKit& Add(const Mesh& shape, const Mat4& m);
    MeshKit& Add(const std::shared_ptr<Mesh>& shape, const Mat4& m) { return Add(*shape, m); }
    bool empty() const { return mesh_->vertices.empty(); }
    std::shared_ptr<Mesh> Build();

private:
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
};

// A polygon drawn in the car's side view (x = along the car, y = up), extruded across the car
// (width along X), so body panels and decals can be drawn as profiles.
std::shared_ptr<Mesh> SideProfile(const std::vector<Vec2>& outline, float width);

}  // namespace vd
