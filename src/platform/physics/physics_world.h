#pragma once
// The Bullet world behind the scene's bodies and colliders.
//
// Poses: game logic always sees physics poses. After every step the dynamic bodies write their
// pose to their Transforms, so Update, LateUpdate and the next FixedUpdate read the same
// simulated state. Drawing uses Rigidbody::renderPosition()/renderRotation(), which blend the
// last two steps by how far the frame has run into the next step.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;

namespace vd {

class Collider;
class PhysicsWorld;
class Rigidbody;

namespace layers {
constexpr int kCount = 32;
constexpr int kIgnoreRaycast = 2;
constexpr std::uint32_t kAll = 0xffffffffu;
// What queries see unless told otherwise.
constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);
}  // namespace layers

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
};

// Something that has to act inside the physics step: after every FixedUpdate of the step
// (so it sees the inputs game code wrote in that step) and right after the solver.
class PhysicsStepListener {
public:
    virtual ~PhysicsStepListener();
    virtual void PrePhysicsStep(float dt) { (void)dt; }
    virtual void PostPhysicsStep(float dt) { (void)dt; }
    PhysicsWorld* stepWorld() const { return stepWorld_; }

private:
    friend class PhysicsWorld;
    PhysicsWorld* stepWorld_ = nullptr;
};

class PhysicsWorld : public EngineSystem {
public:
    static constexpr float kGravity = 9.81f;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world the scene's components join. The first one made is current until destroyed.
    static PhysicsWorld* Current();
    void MakeCurrent();

    void FixedStep(float dt) override;

    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 std::uint32_t mask = layers::kDefaultRaycastLayers, bool skipTriggers = true,
                 const Rigidbody* ignoreBody = nullptr);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                    RaycastHit& hit, std::uint32_t mask = layers::kDefaultRaycastLayers,
                    bool skipTriggers = true, const Rigidbody* ignoreBody = nullptr);
    // SphereCast against rigid bodies only (moving, kinematic or asleep), passing through every
    // static collider: traffic watching for cars ahead need not search the town's walls.
    bool SphereCastBodies(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                          RaycastHit& hit, std::uint32_t mask = layers::kDefaultRaycastLayers,
                          const Rigidbody* ignoreBody = nullptr);
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                         std::uint32_t mask = layers::kDefaultRaycastLayers,
                                         bool skipTriggers = true, const Rigidbody* ignoreBody = nullptr);

    // Whether objects on two layers touch at all (queries are filtered by their mask instead).
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // How far the frame has run past the last step, as a fraction of a step (0..1): the
    // engine's own fixed-step clock, which also hands out the steps.
    float interpolationFraction() const;
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }

    void AddStepListener(PhysicsStepListener* listener);
    void RemoveStepListener(PhysicsStepListener* listener);

    // Used by the components.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* b);
    // Its colliders look for another body (or turn static) unless the body is being freed.
    void RemoveBody(Rigidbody* b, bool reattach);
    void MarkShapeDirty(Rigidbody* b);
    btDiscreteDynamicsWorld& bullet() { return *dynamics_; }
    std::uint32_t LayerMask(int layer) const { return layerMasks_[static_cast<std::size_t>(layer & 31)]; }

private:
    struct PairKey {
        std::uint64_t a, b;
        bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
    };
    struct PairHash {
        std::size_t operator()(const PairKey& k) const { return std::hash<std::uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
    };
    struct ContactEvent {
        enum Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
        std::uint64_t a, b;
        Vec3 point, normal, relativeVelocity;
    };

    void Attach(Collider* c);
    void Detach(Collider* c);
    Rigidbody* FindOwnerBody(Collider* c) const;
    bool Sweep(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, RaycastHit& hit,
               std::uint32_t mask, bool skipTriggers, const Rigidbody* ignoreBody, bool bodiesOnly);
    void FlushShapes();
    void SyncFromTransforms(float dt);
    void WriteBack();
    void GatherContacts();
    void Dispatch();
    void ForgetPairsOf(std::uint64_t id);
    void RefreshFilter(btCollisionObject* o, int layer);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Rigidbody*> dirtyBodies_;
    std::vector<PhysicsStepListener*> listeners_;
    std::unordered_map<std::uint64_t, Collider*> byId_;
    std::unordered_set<PairKey, PairHash> touching_;  // pairs in contact after the last step
    std::vector<ContactEvent> events_;
    std::array<std::uint32_t, layers::kCount> layerMasks_;
};

}  // namespace vd
