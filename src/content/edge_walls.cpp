/*
 * Builds four identical walls by turning one pose in steps of 90 degrees about the origin, each
 * with a thin visible box and a much thicker collider.
 */
#include "content/edge_walls.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace vd {

void MakeEdgeWalls(World& w, float half, float height) {
    constexpr float kFace = 0.5f, kSolid = 4.0f;  // seen thickness, solid thickness
    auto edge = Material::Make("LotEdge", MaterialKind::Opaque, {0.62f, 0.60f, 0.56f, 1});
    const float length = 2 * (half + kFace);
    auto wall = Mesh::Box({length, height, kFace});
    for (int side = 0; side < 4; ++side) {
        GameObject* o = w.CreateObject("LotWall");
        o->SetTag("engel");
        float a = side * 90.0f;
        Vec3 out = EulerDegrees({0, a, 0}) * Vec3(0, 0, half + kFace * 0.5f);
        o->transform().SetPose({out.x, height * 0.5f, out.z}, EulerDegrees({0, a, 0}));
        auto* box = o->AddComponent<BoxCollider>();
        box->size = {length + 2 * kSolid, height, kSolid};
        // Shifts the solid part outwards so that both inner faces coincide: (4 - 0.5) / 2 = 1.75,
        // so it spans local z -0.25 to 3.75 while the seen wall spans -0.25 to 0.25.
        box->center = {0, 0, (kSolid - kFace) * 0.5f};
        o->AddComponent<MeshRenderer>(wall, edge);
    }
}

}  // namespace vd
