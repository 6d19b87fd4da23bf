/*
 * Wraps material creation and the placing of a drawn mesh, without adding a collider.
 */
#include "content/scenery.h"

#include "content/car_parts.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"

namespace vd {

std::shared_ptr<Material> SceneryMaterial(const char* name, const Vec3& c, float gloss, MaterialKind kind) {
    // Alpha is fixed at 1, whichever kind is asked for.
    return PartMaterial(name, kind, Vec4(c, 1), gloss);
}

GameObject* Draw(GameObject* parent, const char* name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat,
                 const Vec3& p, const Vec3& scale, float yaw, bool shadows) {
    GameObject* o = GameObject::Create(name, parent);
    // The pose is relative to parent, so p and yaw are in the parent's space, not the world's.
    o->transform().SetLocalPose(p, EulerDegrees(Vec3(0, yaw, 0)));
    o->transform().SetLocalScale(scale);
    o->AddComponent<MeshRenderer>(mesh, mat)->castShadows = shadows;
    return o;
}

}  // namespace vd
