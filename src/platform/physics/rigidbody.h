#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace vd {

class Collider;
class PhysicsWorld;

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

// A simulated body made of the colliders on its object and on children without a body of
// their own. Dynamic bodies own their Transform's pose (written after every step; setting the
// Transform from outside teleports the body). Kinematic bodies follow their Transform or
// MovePosition/MoveRotation and push dynamic bodies out of the way.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear and angular drag: the share of velocity lost per second, as in v *= 1 / (1 + drag dt).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    // Local to the object; the body's centre of mass and the point inertia is taken about.
    Vec3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vec3& local);
    Vec3 worldCenterOfMass() const;

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vec3& w);
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    Vec3 position() const;
    Quat rotation() const;
    // Kinematic: the pose to reach in the next step. Dynamic: moves the body there at once.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    void AddForce(const Vec3& f, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& t, ForceMode mode = ForceMode::Force);

    // The pose to draw: between the last two steps.
    Vec3 renderPosition() const;
    Quat renderRotation() const;

    const std::vector<Collider*>& colliders() const { return colliders_; }
    // Collider id of each child of the Bullet shape, by child index.
    const std::vector<std::uint64_t>& childIds() const { return childIds_; }
    btRigidBody* bullet() const { return body_.get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Build();
    void ApplyMassAndFlags();
    void ApplyDragAndGravity();
    void SyncBeforeStep(float dt);
    void WriteBack();
    Mat4 ObjectMatrix() const;
    // The velocity at a point as it was when the step began: what a contact found in that
    // step hit with.
    Vec3 StepStartPointVelocity(const Vec3& worldPoint) const;

    PhysicsWorld* world_ = nullptr;
    float mass_ = 1.0f;
    bool kinematic_ = false;
    Vec3 centerOfMass_{0.0f};
    std::vector<Collider*> colliders_;          // solid colliders that make up the body
    std::vector<std::uint64_t> childIds_;       // collider id of each compound child, by index
    std::vector<std::unique_ptr<btCollisionShape>> childShapes_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::optional<Vec3> movePosition_;
    std::optional<Quat> moveRotation_;
    Mat4 writtenMatrix_{0.0f};
    Vec3 stepStartVelocity_{0.0f}, stepStartAngular_{0.0f}, stepStartCom_{0.0f};
    Vec3 prevPosition_{0.0f}, currPosition_{0.0f};
    Quat prevRotation_ = QuatIdentity(), currRotation_ = QuatIdentity();
    bool shapeDirty_ = true;
};

}  // namespace vd
