/*
 * Builds Bullet shapes from colliders' sizes and scales, and ties colliders to a physics world.
 * Enabling one adds it to the current world, if there is one; disabling or destroying it takes it
 * out. MakeShape applies the object's scale but leaves the collider's centre to the caller.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"

namespace vd {
namespace {
// Ids rise from 1 and are not reused, so an id kept after its collider is gone cannot match a
// newer one.
std::uint64_t g_nextColliderId = 1;

Vec3 Abs(const Vec3& v) { return Vec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }
}  // namespace

Collider::Collider() : id_(g_nextColliderId++) {}

Collider::~Collider() { LeaveSimulation(); }

void Collider::LeaveSimulation() {
    if (world_) world_->RemoveCollider(this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddCollider(this);
}

void Collider::OnDisable() { LeaveSimulation(); }

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vec3& scale) {
    // Bullet takes half extents. A size of 2 under a scale of -3 gives a half extent of 3; the
    // floor below keeps flat boxes from having zero thickness.
    Vec3 half = Abs(size * scale) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(ToBt(glm::max(half, Vec3(0.001f))));
    return shape;
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vec3& scale) {
    Vec3 s = Abs(scale);
    // A sphere cannot be stretched, so the largest axis wins: radius 0.5 under scale (1, 2, 3)
    // becomes 1.5.
    return std::make_unique<btSphereShape>(std::max(0.001f, radius * std::max({s.x, s.y, s.z})));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vec3& scale) {
    Vec3 s = Abs(scale);
    float r = std::max(0.001f, radius * std::max(s.x, s.z));
    // Bullet's capsule height leaves out the caps. Height 2 and radius 0.5 at scale 1 leave a
    // cylinder of 1; a height below two radii leaves 0, a sphere.
    float cylinder = std::max(0.0f, height * s.y - 2 * r);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    // The triangle shape points into the vertex arrays below; leave while both still exist.
    LeaveSimulation();
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const Vec3& scale) {
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& v : vertices) hull->addPoint(ToBt(v * scale), false);
        hull->recalcLocalAabb();
        return hull;
    }
    scaled_.clear();
    for (const Vec3& v : vertices) {
        Vec3 p = v * scale;
        scaled_.insert(scaled_.end(), {p.x, p.y, p.z});
    }
    std::size_t triangles = indices.size() / 3;
    // Leftover indices that do not fill a triangle are ignored: 7 indices make 2 triangles.
    bool valid = triangles > 0 && std::all_of(indices.begin(), indices.begin() + static_cast<long>(triangles * 3),
                                              [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < vertices.size(); });
    if (!valid) return std::make_unique<btEmptyShape>();
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(triangles);
    // Bullet reads these arrays in place, so indices and scaled_ must not be resized while the
    // shape is in use.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(scaled_.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    mesh_ = std::make_unique<btTriangleIndexVertexArray>();
    mesh_->addIndexedMesh(part, PHY_INTEGER);
    return std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
}

GameObject& Collision::gameObject() const { return collider->gameObject(); }
const std::string& Collision::tag() const { return collider->gameObject().tag(); }

}  // namespace vd
