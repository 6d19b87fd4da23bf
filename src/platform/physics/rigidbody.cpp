/*
 * Keeps a Bullet rigid body and a scene Transform in agreement, with Bullet's origin at the center
 * of mass and the Transform's at the object origin. Build turns the attached colliders into one
 * compound shape and enters the body into the world; SyncBeforeStep and WriteBack use that body
 * without a null check, so Build has to come first. In a step, SyncBeforeStep carries outside pose
 * changes into Bullet, and after the solver WriteBack carries the result out. The matrix last
 * written tells the two sources of movement apart, and a previous and current pose are kept for
 * drawing.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace vd {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(this, false);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(this, true);
}

// The floor keeps a dynamic body's mass above zero, which Bullet would take to mean immovable.
// Without a body the value just waits for Build.
void Rigidbody::SetMass(float mass) {
    mass_ = std::max(mass, 1e-4f);
    if (body_) ApplyMassAndFlags();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    // Re-entering the world refreshes which pairs Bullet tests for it.
    if (world_) world_->MarkShapeDirty(this);
}

// Child shapes are stored relative to the center of mass, so moving it means rebuilding the
// compound.
void Rigidbody::SetCenterOfMass(const Vec3& local) {
    centerOfMass_ = local;
    if (world_) world_->MarkShapeDirty(this);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (body_) return ToVec(body_->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass_);
}

Vec3 Rigidbody::velocity() const { return body_ ? ToVec(body_->getLinearVelocity()) : Vec3(0.0f); }
// A sleeping body would not act on the new velocity, hence the wake-up.
void Rigidbody::SetVelocity(const Vec3& v) {
    if (!body_) return;
    body_->setLinearVelocity(ToBt(v));
    body_->activate();
}
Vec3 Rigidbody::angularVelocity() const { return body_ ? ToVec(body_->getAngularVelocity()) : Vec3(0.0f); }
void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!body_) return;
    body_->setAngularVelocity(ToBt(w));
    body_->activate();
}
// Bullet wants the lever arm from the center of mass in world axes, and adds spin cross arm to the
// linear velocity. With spin (0, 2, 0), a point at arm (1, 0, 0) gains (0, 0, -2).
Vec3 Rigidbody::GetPointVelocity(const Vec3& p) const {
    if (!body_) return Vec3(0.0f);
    return ToVec(body_->getVelocityInLocalPoint(ToBt(p) - body_->getCenterOfMassPosition()));
}

Vec3 Rigidbody::position() const { return body_ ? currPosition_ : transform().position(); }
Quat Rigidbody::rotation() const { return body_ ? currRotation_ : transform().rotation(); }

// A kinematic body only records the target, which SyncBeforeStep applies so that Bullet can derive
// a velocity from it. A dynamic body jumps at once and keeps its velocity.
void Rigidbody::MovePosition(const Vec3& p) {
    if (kinematic_ || !body_) {
        movePosition_ = p;
        return;
    }
    Quat q = currRotation_;
    body_->setWorldTransform(ToBt(p + q * centerOfMass_, q));
    body_->setInterpolationWorldTransform(body_->getWorldTransform());
    body_->activate();
    transform().SetPose(p, q);
    // Recording the matrix stops the next SyncBeforeStep from taking this jump for an outside
    // edit; setting both poses below stops drawing from sliding across the gap.
    writtenMatrix_ = transform().localToWorld();
    prevPosition_ = currPosition_ = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
    if (kinematic_ || !body_) {
        moveRotation_ = q;
        return;
    }
    Vec3 p = currPosition_;
    Quat n = glm::normalize(q);
    // The turn is about the object origin, so the center of mass swings to a new place while p
    // stays put.
    body_->setWorldTransform(ToBt(p + n * centerOfMass_, n));
    body_->setInterpolationWorldTransform(body_->getWorldTransform());
    body_->activate();
    transform().SetPose(p, n);
    writtenMatrix_ = transform().localToWorld();
    prevRotation_ = currRotation_ = n;
}

// Forces add up until the step uses them, while impulses change velocity immediately. The two
// mass-independent modes multiply by mass to cancel Bullet's division: 3 on a mass of 1000 is
// applied as 3000 and yields 3 again.
void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    if (!body_ || kinematic_) return;
    body_->activate();
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(ToBt(f)); break;
        case ForceMode::Acceleration: body_->applyCentralForce(ToBt(f * mass_)); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(ToBt(f)); break;
        case ForceMode::VelocityChange: body_->applyCentralImpulse(ToBt(f * mass_)); break;
    }
}

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
    if (!body_ || kinematic_) return;
    body_->activate();
    btVector3 rel = ToBt(p) - body_->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: body_->applyForce(ToBt(f), rel); break;
        case ForceMode::Acceleration: body_->applyForce(ToBt(f * mass_), rel); break;
        case ForceMode::Impulse: body_->applyImpulse(ToBt(f), rel); break;
        case ForceMode::VelocityChange: body_->applyImpulse(ToBt(f * mass_), rel); break;
    }
}

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
    if (!body_ || kinematic_) return;
    body_->activate();
    if (mode == ForceMode::Impulse) body_->applyTorqueImpulse(ToBt(t));
    else body_->applyTorque(ToBt(t));
}

// With poses at 10 and 12 and a fraction of 0.25 this gives 10.5, so drawing trails the simulated
// pose by up to a step.
Vec3 Rigidbody::renderPosition() const {
    if (!world_) return position();
    return glm::mix(prevPosition_, currPosition_, world_->interpolationFraction());
}

Quat Rigidbody::renderRotation() const {
    if (!world_) return rotation();
    return glm::slerp(prevRotation_, currRotation_, world_->interpolationFraction());
}

Mat4 Rigidbody::ObjectMatrix() const { return transform().localToWorld(); }

void Rigidbody::Build() {
    btDiscreteDynamicsWorld& dw = world_->bullet();
    bool wasAdded = body_ && body_->isInWorld();
    // The body leaves the world before its shape changes, so Bullet drops the contacts and
    // broadphase entry made for the old one.
    if (wasAdded) dw.removeRigidBody(body_.get());

    auto compound = std::make_unique<btCompoundShape>();
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    childIds_.clear();
    Vec3 objPos = transform().position();
    Quat objRot = transform().rotation();
    Quat inv = glm::inverse(objRot);
    for (Collider* c : colliders_) {
        Transform& t = c->transform();
        Vec3 scale = t.lossyScale();
        auto shape = c->MakeShape(scale);
        Quat cr = t.rotation();
        Vec3 cp = t.position() + cr * (c->center * scale);
        // World position goes into the object's frame, then is shifted to the center of mass: a
        // collider 0.5 above the origin, with the center of mass at 0.2, becomes a child at 0.3.
        Vec3 local = inv * (cp - objPos) - centerOfMass_;
        compound->addChildShape(ToBt(local, inv * cr), shape.get());
        // The index is the same in the compound and in childIds_, so a child number from Bullet
        // can be mapped to a collider id. The placeholder below has no id.
        c->childIndex_ = static_cast<int>(childIds_.size());
        childIds_.push_back(c->id());
        shapes.push_back(std::move(shape));
    }
    bool empty = colliders_.empty();
    if (empty) {
        // A body needs some shape for its inertia; it takes part in no contact.
        auto placeholder = std::make_unique<btSphereShape>(0.25f);
        compound->addChildShape(btTransform::getIdentity(), placeholder.get());
        shapes.push_back(std::move(placeholder));
    }

    btTransform pose = ToBt(objPos + objRot * centerOfMass_, objRot);
    if (!body_) {
        // No motion state is given, so poses pass only through explicit transform calls. Inertia
        // is filled in later by ApplyMassAndFlags.
        btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound.get());
        body_ = std::make_unique<btRigidBody>(info);
        body_->setUserPointer(this);
        body_->setUserIndex(kUserBody);
    } else {
        body_->setCollisionShape(compound.get());
    }
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
    // Clearing the flag first lets a body that has gained its first collider respond to contacts
    // again.
    int flags = body_->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (empty) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body_->setCollisionFlags(flags);
    if (!colliders_.empty()) {
        // The compound has one friction and one restitution, taken from the first collider.
        const Collider* first = colliders_.front();
        body_->setFriction(first->friction);
        body_->setRestitution(first->restitution);
    }
    compound_ = std::move(compound);
    childShapes_ = std::move(shapes);  // the old shapes go only now that nothing points at them

    // This reads compound_, so it follows the move above, and it precedes re-entry because Bullet
    // looks at the flags when adding a body.
    ApplyMassAndFlags();
    dw.addRigidBody(body_.get(), static_cast<int>(1u << (gameObject().layer() & 31)),
                    static_cast<int>(world_->LayerMask(gameObject().layer())));
    ApplyDragAndGravity();  // adding to the world gave it the world's gravity

    writtenMatrix_ = ObjectMatrix();
    prevPosition_ = currPosition_ = objPos;
    prevRotation_ = currRotation_ = objRot;
    shapeDirty_ = false;
}

void Rigidbody::ApplyMassAndFlags() {
    int flags = body_->getCollisionFlags();
    if (kinematic_) {
        body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass makes the body immovable to the solver, and disabled deactivation keeps it
        // from falling asleep between moves.
        body_->setMassProps(0, btVector3(0, 0, 0));
        body_->setActivationState(DISABLE_DEACTIVATION);
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body_->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        compound_->calculateLocalInertia(mass_, inertia);
        body_->setMassProps(mass_, inertia);
        // An ordinary state change is ignored while deactivation is disabled, so leaving kinematic
        // mode has to force it.
        if (body_->getActivationState() == DISABLE_DEACTIVATION) body_->forceActivationState(ACTIVE_TAG);
        body_->activate();
    }
    body_->updateInertiaTensor();
    ApplyDragAndGravity();
    // Fast bodies sweep a sphere against the world between steps, so thin walls hold.
    btVector3 mn, mx;
    compound_->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 half = (mx - mn) * 0.5f;
    // Half extents of 1, 0.5 and 2 give 0.5, so sweeping starts at 0.25 of motion per step with a
    // sphere of radius 0.4. The floor keeps very thin shapes from getting a zero threshold, which
    // would turn sweeping off.
    float smallest = std::max(0.02f, std::min({half.x(), half.y(), half.z()}));
    body_->setCcdMotionThreshold(smallest * 0.5f);
    body_->setCcdSweptSphereRadius(smallest * 0.8f);
}

void Rigidbody::ApplyDragAndGravity() {
    // Bullet's damping is a per-second survival share; match v *= 1 / (1 + drag dt) at the fixed step.
    const float dt = Time::kFixedDeltaTime;
    auto damping = [dt](float d) {
        // For a step of 0.02 and drag 0.5, one step keeps 1/1.01 of the speed and fifty keep about
        // 0.608, so damping is about 0.392. Negative drag counts as zero.
        return std::clamp(1.0f - std::pow(1.0f / (1.0f + std::max(d, 0.0f) * dt), 1.0f / dt), 0.0f, 1.0f);
    };
    body_->setDamping(damping(drag), damping(angularDrag));
    body_->setGravity(useGravity ? btVector3(0, -PhysicsWorld::kGravity, 0) : btVector3(0, 0, 0));
}

// Uses the velocities saved by SyncBeforeStep, so the answer for a dynamic body does not shift as
// impulses are applied during the step.
Vec3 Rigidbody::StepStartPointVelocity(const Vec3& p) const {
    if (kinematic_) return GetPointVelocity(p);
    return stepStartVelocity_ + glm::cross(stepStartAngular_, p - stepStartCom_);
}

void Rigidbody::SyncBeforeStep(float dt) {
    (void)dt;
    stepStartVelocity_ = velocity();
    stepStartAngular_ = angularVelocity();
    stepStartCom_ = ToVec(body_->getCenterOfMassPosition());
    const Mat4& m = ObjectMatrix();
    // The comparison is exact to the byte, and since the matrix is in world space, a moved parent
    // counts too.
    bool moved = std::memcmp(&m, &writtenMatrix_, sizeof(Mat4)) != 0;
    if (kinematic_) {
        // A MovePosition request wins over a Transform edit, which wins over the last pose.
        // Rotation is chosen separately, so one can change without the other.
        Vec3 p = movePosition_.value_or(moved ? transform().position() : currPosition_);
        Quat q = moveRotation_.value_or(moved ? transform().rotation() : currRotation_);
        if (movePosition_ || moveRotation_ || moved) {
            // Bullet turns the pose change into the velocity it pushes dynamic bodies with.
            body_->setWorldTransform(ToBt(p + q * centerOfMass_, q));
        }
        return;
    }
    // Drag and gravity may have been changed by game code since the last step.
    ApplyDragAndGravity();
    if (moved) {
        Vec3 p = transform().position();
        Quat q = transform().rotation();
        body_->setWorldTransform(ToBt(p + q * centerOfMass_, q));
        body_->setInterpolationWorldTransform(body_->getWorldTransform());
        body_->activate();
        writtenMatrix_ = m;
        prevPosition_ = currPosition_ = p;
        prevRotation_ = currRotation_ = q;
    }
}

void Rigidbody::WriteBack() {
    const btTransform& t = body_->getWorldTransform();
    Quat q = glm::normalize(ToQuat(t.getRotation()));
    // Undoes the center of mass offset: with an unrotated body, an offset of -0.5 and a Bullet
    // height of 1.5, the object sits at 2.0.
    Vec3 p = ToVec(t.getOrigin()) - q * centerOfMass_;
    // The old pose has to be saved before it is overwritten, or drawing would have nothing to
    // blend from.
    prevPosition_ = currPosition_;
    prevRotation_ = currRotation_;
    currPosition_ = p;
    currRotation_ = q;
    movePosition_.reset();
    moveRotation_.reset();
    transform().SetPose(p, q);
    // Read back after SetPose rather than computed from p and q, so the byte comparison in the
    // next step matches unless something else moved the object.
    writtenMatrix_ = ObjectMatrix();
}

}  // namespace vd
