#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

class btCollisionShape;
class btCollisionObject;
class btTriangleIndexVertexArray;

namespace vd {

class GameObject;
class PhysicsWorld;
class Rigidbody;

// What the surface is made of, as far as a tyre cares.
enum class GroundKind { Asphalt, OffRoad };

// A collision volume on an object. With a Rigidbody on the object or one of its parents it is
// part of that body; without one it is static. Shape, size and the object's scale and layer
// are read when the collider joins the simulation (enable, or its body's shape is rebuilt).
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    Vec3 center{0.0f};
    bool isTrigger = false;
    GroundKind groundKind = GroundKind::Asphalt;
    float friction = 1.0f;     // surface grip factor; tyres multiply their own grip by it
    float restitution = 0.0f;

    Rigidbody* attachedRigidbody() const { return body_; }
    std::uint64_t id() const { return id_; }
    bool inSimulation() const { return world_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    // The Bullet shape in the collider's own frame scaled by the object's scale, centre
    // excluded. Owned by the collider.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) = 0;
    virtual bool staticOnly() const { return false; }

protected:
    void LeaveSimulation();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // static colliders and triggers only
    Mat4 syncedMatrix_{0.0f};
    int childIndex_ = -1;  // place in the body's compound shape
    std::uint64_t id_;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1.0f};
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) override;
};

// Along the local Y axis; height includes both caps.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) override;
};

// Points in the object's local frame. Convex: a hull of the points, fit for bodies. Otherwise a
// triangle mesh (indices in threes), which only static objects may use.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    bool convex = false;
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) override;
    bool staticOnly() const override { return !convex; }

private:
    std::vector<float> scaled_;
    std::unique_ptr<btTriangleIndexVertexArray> mesh_;
};

// A solid contact as seen from one side: everything refers to the other party.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};             // pointing from the other party towards this one
    Vec3 relativeVelocity{0.0f};   // this party's velocity minus the other's, at first touch
    GameObject& gameObject() const;
    const std::string& tag() const;
};

}  // namespace vd
