/*
 * Keeps a Bullet world in step with the game's objects and turns its contacts into component
 * callbacks. A collider either becomes part of its body's shape or gets a Bullet object of its
 * own, and changed body shapes are queued and rebuilt before the next step or query. FixedStep
 * carries transforms in, simulates between two rounds of listeners, writes the bodies back, then
 * gathers contacts and dispatches them. Touching pairs and events hold collider ids rather than
 * pointers, looked up again through byId_, so colliders may vanish in between.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace vd {
namespace {
// The first world built takes this place and MakeCurrent can change it. It is null once the
// current world is destroyed, and colliders enabled then join no world.
PhysicsWorld* g_current = nullptr;

// The flag alone is not enough: a body without colliders carries it too, so the user index must
// also say collider.
bool IsTrigger(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0 &&
           o->getUserIndex() == kUserCollider;
}

// Static things never test against each other; a trigger still sees kinematic bodies (a
// traffic car driving through a zone).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must allow the other's layer; one refusal is enough to drop the pair.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
            return false;
        }
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()) return true;
        bool ta = IsTrigger(a), tb = IsTrigger(b);
        // Here neither side is dynamic. Two solids or two triggers are dropped; with one trigger,
        // the other side must be a kinematic body, so a trigger against a wall is dropped and a
        // trigger against a traffic car is kept.
        if (ta == tb) return false;
        const btCollisionObject* solid = ta ? b : a;
        return solid->isKinematicObject() && solid->getUserIndex() == kUserBody;
    }
};
PairFilter g_pairFilter;

Collider* ColliderOf(const btCollisionObject* o, int childIndex,
                     const std::unordered_map<std::uint64_t, Collider*>& byId);

// Query filtering shared by rays, sweeps and overlaps.
struct QueryFilter {
    bool skipTriggers;
    const Rigidbody* ignoreBody;
    // Decides whether a query may see an object at all, before any shape is tested. A null
    // ignoreBody leaves no body out.
    bool Accept(const btCollisionObject* o) const {
        if (skipTriggers && IsTrigger(o)) return false;
        if (ignoreBody) {
            if (o->getUserIndex() == kUserBody && o->getUserPointer() == ignoreBody) return false;
            // Triggers and triangle meshes riding on a body have Bullet objects of their own, so
            // the body test above does not catch them. Without this a car's ray could hit its own
            // trigger.
            if (o->getUserIndex() == kUserCollider &&
                static_cast<Collider*>(o->getUserPointer())->attachedRigidbody() == ignoreBody) {
                return false;
            }
        }
        if (o->getUserIndex() == kUserBody &&
            (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) {
            return false;  // a body without colliders
        }
        return true;
    }
};

// Closest-hit ray that also remembers which child of a compound shape was struck, so that
// ColliderOf can name the collider.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Only the query's mask is compared with the object's layer. The base class would also ask
        // the object's own mask, and layer pairs set to ignore each other would then affect
        // queries.
        if (!(proxy->m_collisionFilterGroup & m_collisionFilterMask)) return false;
        return filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For compound shapes Bullet passes the child's index in the triangle index field. Each
        // accepted hit is at least as near as the last, so the value left at the end belongs to
        // the closest hit.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    QueryFilter filter;
    int child = -1;
};

// The same filtering and child tracking as RayCallback, for a moving convex shape.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestConvexResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(proxy->m_collisionFilterGroup & m_collisionFilterMask)) return false;
        return filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
    QueryFilter filter;
    int child = -1;
};

// Collects every contact instead of the closest, so one collider can appear several times in hits;
// OverlapSphere removes the repeats.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    explicit OverlapCallback(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(proxy->m_collisionFilterGroup & m_collisionFilterMask)) return false;
        return filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may hand the probe over on either side.
        if (w0->getCollisionObject() == probe) hits.push_back({w1->getCollisionObject(), index1});
        else hits.push_back({w0->getCollisionObject(), index0});
        return 0;
    }
    QueryFilter filter;
    const btCollisionObject* probe = nullptr;
    std::vector<std::pair<const btCollisionObject*, int>> hits;
};

// Turns a Bullet object and child index into a collider. An object of a collider's own points
// straight at it; a body looks the index up in its childIds, falling back to the first when the
// index is out of range. With ids 7 and 9, child 1 gives 9 and child -1 gives 7. The result is
// null when the body has no children or the id has left the world.
Collider* ColliderOf(const btCollisionObject* o, int childIndex,
                     const std::unordered_map<std::uint64_t, Collider*>& byId) {
    if (o->getUserIndex() == kUserCollider) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kUserBody) return nullptr;
    auto* body = static_cast<Rigidbody*>(o->getUserPointer());
    const auto& ids = body->childIds();
    if (ids.empty()) return nullptr;
    std::uint64_t id = childIndex >= 0 && static_cast<std::size_t>(childIndex) < ids.size()
                           ? ids[static_cast<std::size_t>(childIndex)]
                           : ids.front();
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

void FillHit(RaycastHit& hit, Collider* c, const btVector3& point, const btVector3& normal, float distance) {
    hit.point = ToVec(point);
    // A zero normal cannot be normalised without dividing by zero, so straight up is used instead.
    hit.normal = ToVec(normal.fuzzyZero() ? btVector3(0, 1, 0) : normal.normalized());
    hit.distance = distance;
    hit.collider = c;
    hit.rigidbody = c ? c->attachedRigidbody() : nullptr;
}

// Returns a unit vector, so that maxDistance is measured in world units whatever the length of the
// direction passed in. A direction of almost no length becomes +Z rather than NaN.
Vec3 SafeDirection(const Vec3& d) {
    float len = glm::length(d);
    return len > 1e-6f ? d / len : Vec3(0, 0, 1);
}
}  // namespace

PhysicsWorld::PhysicsWorld() {
    // Bullet's default pools hold 4096 contact manifolds and as many pair algorithms, about
    // 4 MiB, where a town with its traffic uses a few dozen; past the pools Bullet allocates.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    auto dbvt = std::make_unique<btDbvtBroadphase>();
    // A moving body's box in the tree reaches half its size ahead of it, so traffic re-files
    // itself among the town's colliders every few steps instead of every step.
    dbvt->setVelocityPrediction(0.5f);
    broadphase_ = std::move(dbvt);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world borrows these parts by raw pointer, so they are built before it and have to
    // outlive it.
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get());
    dynamics_->setGravity(btVector3(0, -kGravity, 0));
    // Bullet otherwise refreshes the bounds of every collider each step, which in a town is
    // most of the step. Moved static colliders are refreshed in SyncFromTransforms, awake bodies
    // by Bullet, and sleeping ones do not move.
    dynamics_->setForceUpdateAllAabbs(false);
    // One filter object serves every world, which works because it holds no state.
    dynamics_->getPairCache()->setOverlapFilterCallback(&g_pairFilter);
    layerMasks_.fill(layers::kAll);
    if (!g_current) g_current = this;
}

PhysicsWorld::~PhysicsWorld() {
    for (PhysicsStepListener* l : listeners_) {
        // Entries can be null, since RemoveStepListener clears them in place. Resetting stepWorld_
        // keeps a listener's destructor from calling into a world that no longer exists.
        if (l) l->stepWorld_ = nullptr;
    }
    // Components may outlive this world (the scene is torn down later); cut them loose.
    for (Collider* c : colliders_) {
        // Bullet's world holds raw pointers to the objects, so each is removed from it before
        // being freed, and the object goes before the shape it points to.
        if (c->object_) dynamics_->removeCollisionObject(c->object_.get());
        c->object_.reset();
        c->shape_.reset();
        c->body_ = nullptr;
        c->world_ = nullptr;
    }
    for (Rigidbody* b : bodies_) {
        if (b->body_ && b->body_->isInWorld()) dynamics_->removeRigidBody(b->body_.get());
        b->colliders_.clear();
        b->world_ = nullptr;
    }
    if (g_current == this) g_current = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return g_current; }
void PhysicsWorld::MakeCurrent() { g_current = this; }

float PhysicsWorld::interpolationFraction() const { return Time::fixedStepFraction(); }

// Layers wrap to 0..31, so 33 means 1. The setting is kept symmetric: ignoring 3 and 5 clears bit
// 5 in row 3 and bit 3 in row 5, which lets GetIgnoreLayerCollision read a single row.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    a &= 31;
    b &= 31;
    auto set = [&](int x, int y) {
        if (ignore) layerMasks_[static_cast<std::size_t>(x)] &= ~(1u << y);
        else layerMasks_[static_cast<std::size_t>(x)] |= 1u << y;
    };
    set(a, b);
    set(b, a);
    // Objects already in the world pick up their new masks.
    for (Collider* c : colliders_) {
        if (c->object_) RefreshFilter(c->object_.get(), c->gameObject().layer());
    }
    for (Rigidbody* r : bodies_) {
        if (r->body_ && r->body_->isInWorld()) RefreshFilter(r->body_.get(), r->gameObject().layer());
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return (layerMasks_[static_cast<std::size_t>(a & 31)] & (1u << (b & 31))) == 0;
}

void PhysicsWorld::RefreshFilter(btCollisionObject* o, int layer) {
    btBroadphaseProxy* p = o->getBroadphaseHandle();
    // No handle means the object is not in the broadphase. A collider gets its group and mask from
    // Attach when it is added.
    if (!p) return;
    p->m_collisionFilterGroup = static_cast<int>(1u << (layer & 31));
    p->m_collisionFilterMask = static_cast<int>(LayerMask(layer));
    dynamics_->getPairCache()->cleanProxyFromPairs(p, dispatcher_.get());
}

PhysicsStepListener::~PhysicsStepListener() {
    if (stepWorld_) stepWorld_->RemoveStepListener(this);
}

// A listener belongs to one world at a time: adding it again changes nothing, and adding it to a
// second world takes it out of the first.
void PhysicsWorld::AddStepListener(PhysicsStepListener* l) {
    if (l->stepWorld_ == this) return;
    if (l->stepWorld_) l->stepWorld_->RemoveStepListener(l);
    l->stepWorld_ = this;
    listeners_.push_back(l);
}

void PhysicsWorld::RemoveStepListener(PhysicsStepListener* l) {
    if (l->stepWorld_ != this) return;
    l->stepWorld_ = nullptr;
    // Cleared, not erased, while a step walks the list; the step compacts it afterwards.
    std::replace(listeners_.begin(), listeners_.end(), l, static_cast<PhysicsStepListener*>(nullptr));
}

// Walks up from the collider's own object, so the nearest body wins. Bodies that are not in this
// world are passed over, which lets a collider under a disabled body find one higher up.
Rigidbody* PhysicsWorld::FindOwnerBody(Collider* c) const {
    for (GameObject* o = &c->gameObject(); o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        for (Rigidbody* r : o->GetComponents<Rigidbody>()) {
            if (r->world_ == this) return r;
        }
    }
    return nullptr;
}

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->world_) return;
    c->world_ = this;
    colliders_.push_back(c);
    byId_[c->id()] = c;
    Attach(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (c->world_ != this) return;
    Detach(c);
    std::erase(colliders_, c);
    byId_.erase(c->id());
    // The pairs are dropped without events, so the other party gets no exit callback when a
    // collider is removed while touching it.
    ForgetPairsOf(c->id());
    c->world_ = nullptr;
}

void PhysicsWorld::Attach(Collider* c) {
    Rigidbody* owner = FindOwnerBody(c);
    // Solid colliders under a body make no shape here; the body builds its compound at the next
    // flush. Triggers and non-convex meshes cannot join it and fall through to an object of their
    // own.
    if (owner && !c->isTrigger && !c->staticOnly()) {
        c->body_ = owner;
        owner->colliders_.push_back(c);
        MarkShapeDirty(owner);
        return;
    }
    // Its own Bullet object: a static collider, or a trigger (riding along with its body).
    Transform& t = c->transform();
    Vec3 scale = t.lossyScale();
    c->shape_ = c->MakeShape(scale);
    c->object_ = std::make_unique<btCollisionObject>();
    btCollisionObject* o = c->object_.get();
    o->setCollisionShape(c->shape_.get());
    Quat q = t.rotation();
    // The centre is scaled first, then rotated. At position (5, 0, 0) with no rotation, scale 2
    // and centre (0, 1, 0), the object lands at (5, 2, 0).
    o->setWorldTransform(ToBt(t.position() + q * (c->center * scale), q));
    o->setUserPointer(c);
    o->setUserIndex(kUserCollider);
    o->setFriction(c->friction);
    o->setRestitution(c->restitution);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (owner) {
        // An object that rides on a body moves, so it is kinematic instead of static; only the
        // trigger flag is carried over. It also must not fall asleep while its body drives on.
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | (flags & btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->setActivationState(DISABLE_DEACTIVATION);
        c->body_ = owner;
    } else {
        // Asleep like Bullet's own static bodies: its bounds are refreshed only when
        // SyncFromTransforms sees it moved, and it still meets every awake body.
        o->setActivationState(ISLAND_SLEEPING);
    }
    o->setCollisionFlags(flags);
    // Records the pose just used, so SyncFromTransforms leaves the object alone until it really
    // moves.
    c->syncedMatrix_ = t.localToWorld();
    int layer = c->gameObject().layer();
    dynamics_->addCollisionObject(o, static_cast<int>(1u << (layer & 31)), static_cast<int>(LayerMask(layer)));
}

void PhysicsWorld::Detach(Collider* c) {
    // object_ is tested first because a riding trigger also has body_ set, yet is not in that
    // body's colliders_ list.
    if (c->object_) {
        dynamics_->removeCollisionObject(c->object_.get());
        c->object_.reset();
        c->shape_.reset();
    } else if (c->body_) {
        std::erase(c->body_->colliders_, c);
        // The compound still contains the collider until the next flush rebuilds it.
        MarkShapeDirty(c->body_);
    }
    c->body_ = nullptr;
    c->childIndex_ = -1;
}

void PhysicsWorld::AddBody(Rigidbody* b) {
    if (b->world_) return;
    // Set before the search below, because FindOwnerBody only accepts bodies that already belong
    // to this world.
    b->world_ = this;
    bodies_.push_back(b);
    MarkShapeDirty(b);
    // Colliders below it that belonged elsewhere (static, or a parent's body) move over.
    std::vector<Collider*> moving;
    for (Collider* c : colliders_) {
        if (c->body_ == b) continue;
        if (c->transform().IsChildOf(b->transform()) || &c->gameObject() == &b->gameObject()) {
            // Being below b is not enough: a collider with another body between it and b stays
            // with the nearer one.
            if (FindOwnerBody(c) == b) moving.push_back(c);
        }
    }
    for (Collider* c : moving) {
        Detach(c);
        Attach(c);
    }
}

// Takes a body out and finds new homes for its colliders. With reattach, those still active go to
// the next body up or become static; without it, they stay in the world's list but have no Bullet
// presence until attached again.
void PhysicsWorld::RemoveBody(Rigidbody* b, bool reattach) {
    if (b->world_ != this) return;
    if (b->body_ && b->body_->isInWorld()) dynamics_->removeRigidBody(b->body_.get());
    std::erase(bodies_, b);
    std::erase(dirtyBodies_, b);
    // Cleared before the colliders are detached, so that MarkShapeDirty does not queue the leaving
    // body again and FindOwnerBody no longer returns it.
    b->world_ = nullptr;
    std::vector<Collider*> orphans;
    for (Collider* c : colliders_) {
        if (c->body_ == b) orphans.push_back(c);
    }
    for (Collider* c : orphans) {
        Detach(c);
        // Forgetting the pairs means a collider that is attached again and still touches something
        // counts as newly entering.
        ForgetPairsOf(c->id());
        // Colliders leaving along with the body (object going inactive or away) need no new home.
        if (reattach && c->gameObject().activeInHierarchy() && !c->gameObject().destroyPending()) Attach(c);
    }
    b->colliders_.clear();
}

// A body is queued once however many of its colliders change, so adding ten colliders costs one
// rebuild.
void PhysicsWorld::MarkShapeDirty(Rigidbody* b) {
    if (b->world_ != this) return;
    b->shapeDirty_ = true;
    if (std::find(dirtyBodies_.begin(), dirtyBodies_.end(), b) == dirtyBodies_.end()) dirtyBodies_.push_back(b);
}

void PhysicsWorld::FlushShapes() {
    if (dirtyBodies_.empty()) return;
    std::vector<Rigidbody*> dirty;
    // Swapped out first, so a body marked dirty during a rebuild lands in the fresh list and waits
    // for the next flush instead of disturbing this loop.
    dirty.swap(dirtyBodies_);
    for (Rigidbody* b : dirty) {
        // Contacts are kept by collider, so a body that only changed shape keeps them.
        if (b->world_ == this && b->shapeDirty_) b->Build();
    }
}

void PhysicsWorld::SyncFromTransforms(float dt) {
    for (Collider* c : colliders_) {
        // Colliders inside a body's compound have no object here; the body moves them.
        if (!c->object_) continue;
        const Mat4& m = c->transform().localToWorld();
        // A bitwise comparison is enough: a false difference such as 0 against -0 only costs one
        // needless update.
        if (std::memcmp(&m, &c->syncedMatrix_, sizeof(Mat4)) == 0) continue;
        c->syncedMatrix_ = m;
        Transform& t = c->transform();
        Quat q = t.rotation();
        // Only the pose is refreshed. The shape keeps the scale it was made with, although the
        // centre offset follows the current scale.
        c->object_->setWorldTransform(ToBt(t.position() + q * (c->center * t.lossyScale()), q));
        dynamics_->updateSingleAabb(c->object_.get());
    }
    for (Rigidbody* b : bodies_) {
        if (b->body_) b->SyncBeforeStep(dt);
    }
}

// The order matters: shapes are rebuilt before poses are copied in, bodies are written back before
// listeners get their second call, and callbacks run last, when no loop over the world's lists is
// open for them to upset.
void PhysicsWorld::FixedStep(float dt) {
    FlushShapes();
    SyncFromTransforms(dt);
    // Walked by index with the size read each time, because a listener may add others and make the
    // vector reallocate. One added during the walk is called in the same round.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i]) listeners_[i]->PrePhysicsStep(dt);
    }
    // With zero substeps Bullet advances once by exactly dt and carries no leftover time over, so
    // a dt of 0.02 is one step of 0.02.
    dynamics_->stepSimulation(dt, 0, dt);
    for (Rigidbody* b : bodies_) {
        if (b->body_) b->WriteBack();
    }
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i]) listeners_[i]->PostPhysicsStep(dt);
    }
    // Null entries can be erased here because neither walk over the list is still running.
    std::erase(listeners_, nullptr);
    GatherContacts();
    Dispatch();
}

void PhysicsWorld::ForgetPairsOf(std::uint64_t id) {
    std::erase_if(touching_, [id](const PairKey& k) { return k.a == id || k.b == id; });
}

// Compares this step's touching pairs with those of the last step: new pairs give enter events,
// and lost pairs give exit events for triggers only. Solid contacts have no exit event.
void PhysicsWorld::GatherContacts() {
    // Entering needs real overlap; staying only needs Bullet to keep the contact, so a resting
    // contact that jitters by a hair does not start over every step.
    constexpr float kEnterSolid = 0.005f;
    std::unordered_set<PairKey, PairHash> now;
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        int deepest = 0;
        for (int p = 1; p < points; ++p) {
            // Distance is negative when shapes overlap, so the smallest is the deepest: -0.01 is
            // chosen over 0.002.
            if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = p;
        }
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        Collider* c0 = ColliderOf(o0, pt.m_index0, byId_);
        Collider* c1 = ColliderOf(o1, pt.m_index1, byId_);
        // Drops contacts whose collider has left since the body's shape was built.
        if (!c0 || !c1 || c0 == c1) continue;
        bool trigger = c0->isTrigger || c1->isTrigger;
        // The smaller id goes first, so contacts reported as 9 and 4 or as 4 and 9 share one key.
        PairKey key{std::min(c0->id(), c1->id()), std::max(c0->id(), c1->id())};
        bool was = touching_.count(key) != 0;
        // At a gap of 0.003 a new solid pair already enters, while a trigger pair waits until the
        // distance is 0 or less. Pairs that touched in the last step skip this test.
        if (!was && pt.getDistance() > (trigger ? 0.0f : kEnterSolid)) continue;
        // Two colliders can share several manifolds; only the first accepted one counts, so a pair
        // enters once per step.
        if (!now.insert(key).second) continue;
        if (was) continue;
        ContactEvent e{trigger ? ContactEvent::TriggerEnter : ContactEvent::CollisionEnter, c0->id(), c1->id(),
                       ToVec(pt.getPositionWorldOnB()), ToVec(pt.m_normalWorldOnB), Vec3(0.0f)};
        if (!trigger) {
            Vec3 p = e.point;
            // A side without a body counts as standing still. The difference is seen from c0: a
            // car at (10, 0, 0) hitting a wall gives (10, 0, 0), and Dispatch flips the sign for
            // the wall.
            Vec3 v0 = c0->attachedRigidbody() ? c0->attachedRigidbody()->StepStartPointVelocity(p) : Vec3(0.0f);
            Vec3 v1 = c1->attachedRigidbody() ? c1->attachedRigidbody()->StepStartPointVelocity(p) : Vec3(0.0f);
            e.relativeVelocity = v0 - v1;
        }
        events_.push_back(e);
    }
    for (const PairKey& k : touching_) {
        if (now.count(k)) continue;
        auto a = byId_.find(k.a), b = byId_.find(k.b);
        // An exit needs both colliders still in the world, since a callback has to be given the
        // other one.
        if (a == byId_.end() || b == byId_.end()) continue;
        if (a->second->isTrigger || b->second->isTrigger) {
            events_.push_back({ContactEvent::TriggerExit, k.a, k.b, Vec3(0.0f), Vec3(0.0f), Vec3(0.0f)});
        }
    }
    touching_.swap(now);
}

namespace {
// The components that hear about a collider's contacts: its own object's, and its body's
// object's when the collider sits on a child.
std::vector<Handle<Component>> Listeners(Collider& c) {
    // Handles rather than pointers, because a callback may destroy components further down the
    // list.
    std::vector<Handle<Component>> out;
    auto add = [&](GameObject& o) {
        for (const auto& comp : o.components()) out.push_back(comp->HandleAs<Component>());
    };
    add(c.gameObject());
    // The body's object is added only when it differs from the collider's own, otherwise its
    // components would hear each event twice.
    if (Rigidbody* r = c.attachedRigidbody(); r && &r->gameObject() != &c.gameObject()) add(r->gameObject());
    return out;
}

bool Gone(Collider* c) { return !c || !c->inSimulation() || c->gameObject().destroyPending(); }
}  // namespace

void PhysicsWorld::Dispatch() {
    std::vector<ContactEvent> events;
    // Emptied before the first callback, so nothing a callback sets off can change the list being
    // walked.
    events.swap(events_);
    for (const ContactEvent& e : events) {
        auto find = [&](std::uint64_t id) -> Collider* {
            auto it = byId_.find(id);
            return it == byId_.end() ? nullptr : it->second;
        };
        Collider* a = find(e.a);
        Collider* b = find(e.b);
        // Something an earlier callback removed or destroyed hears nothing more.
        if (Gone(a) || Gone(b)) continue;
        // Taken before any callback runs, as either collider may be destroyed by the first
        // delivery.
        Handle<Component> ha = a->HandleAs<Component>(), hb = b->HandleAs<Component>();
        auto deliver = [&](Collider& self, Handle<Component> otherHandle, bool selfIsA) {
            for (const Handle<Component>& h : Listeners(self)) {
                Component* comp = h.get();
                // Looked up again for each listener, since the one before may have destroyed the
                // other collider. Disabled components are skipped too.
                auto* other = static_cast<Collider*>(otherHandle.get());
                if (!comp || !other || !comp->isActiveAndEnabled()) continue;
                switch (e.kind) {
                    case ContactEvent::TriggerEnter: comp->OnTriggerEnter(*other); break;
                    case ContactEvent::TriggerExit: comp->OnTriggerExit(*other); break;
                    case ContactEvent::CollisionEnter: {
                        // Bullet's normal points from the second party to the first.
                        Collision col{other, other->attachedRigidbody(), e.point,
                                      selfIsA ? e.normal : -e.normal,
                                      selfIsA ? e.relativeVelocity : -e.relativeVelocity};
                        comp->OnCollisionEnter(col);
                        break;
                    }
                }
            }
        };
        deliver(*a, hb, true);
        // The second side is told only if both colliders outlived the callbacks of the first.
        if (ha.get() && hb.get()) deliver(*b, ha, false);
    }
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           std::uint32_t mask, bool skipTriggers, const Rigidbody* ignoreBody) {
    // Brings in colliders added or removed since the last step, so a query right after a change
    // sees the new shapes.
    FlushShapes();
    // Written as a negation so that NaN is refused along with zero and negative distances.
    if (!(maxDistance > 0)) return false;
    Vec3 dir = SafeDirection(direction);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    RayCallback cb(from, to, {skipTriggers, ignoreBody});
    cb.m_collisionFilterMask = static_cast<int>(mask);
    cb.m_collisionFilterGroup = static_cast<int>(layers::kAll);
    dynamics_->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    // The fraction runs from 0 to 1 along the ray: 0.25 of a 40 unit ray is a distance of 10.
    FillHit(hit, ColliderOf(cb.m_collisionObject, cb.child, byId_), cb.m_hitPointWorld, cb.m_hitNormalWorld,
            cb.m_closestHitFraction * maxDistance);
    return true;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              RaycastHit& hit, std::uint32_t mask, bool skipTriggers, const Rigidbody* ignoreBody) {
    return Sweep(origin, radius, direction, maxDistance, hit, mask, skipTriggers, ignoreBody, false);
}

// Tests bodies only, leaving out static colliders, and always skips triggers.
bool PhysicsWorld::SphereCastBodies(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                    RaycastHit& hit, std::uint32_t mask, const Rigidbody* ignoreBody) {
    return Sweep(origin, radius, direction, maxDistance, hit, mask, true, ignoreBody, true);
}

// Shared by both sphere casts. The full version lets Bullet search the whole world; the
// bodies-only version walks bodies_ and tests each one, keeping the closest hit in the same
// callback.
bool PhysicsWorld::Sweep(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, RaycastHit& hit,
                         std::uint32_t mask, bool skipTriggers, const Rigidbody* ignoreBody, bool bodiesOnly) {
    FlushShapes();
    if (!(maxDistance > 0) || !(radius > 0)) return false;
    Vec3 dir = SafeDirection(direction);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
    SweepCallback cb(from.getOrigin(), to.getOrigin(), {skipTriggers, ignoreBody});
    cb.m_collisionFilterMask = static_cast<int>(mask);
    cb.m_collisionFilterGroup = static_cast<int>(layers::kAll);
    if (!bodiesOnly) {
        dynamics_->convexSweepTest(&sphere, from, to, cb);
    } else {
        btVector3 sweepMin = from.getOrigin(), sweepMax = from.getOrigin();
        // Builds a box around the whole path, so far-off bodies are dismissed cheaply before the
        // exact test. A sphere of radius 1 going from x = 0 to x = 10 covers -1 to 11.
        sweepMin.setMin(to.getOrigin());
        sweepMax.setMax(to.getOrigin());
        sweepMin -= btVector3(radius, radius, radius);
        sweepMax += btVector3(radius, radius, radius);
        // Bullet counts kinematic bodies (traffic) among its static ones, so our own list is asked.
        for (Rigidbody* r : bodies_) {
            btRigidBody* body = r->bullet();
            btBroadphaseProxy* proxy = body ? body->getBroadphaseHandle() : nullptr;
            if (!proxy || !TestAabbAgainstAabb2(sweepMin, sweepMax, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
            // objectQuerySingle does no filtering of its own, so the layer, trigger and
            // ignored-body checks are made here.
            if (!cb.needsCollision(proxy)) continue;
            btCollisionWorld::objectQuerySingle(&sphere, from, to, body, body->getCollisionShape(),
                                                body->getWorldTransform(), cb, 0);
        }
    }
    if (!cb.hasHit()) return false;
    // The distance is how far the sphere's centre travelled before touching, not the distance from
    // origin to the contact point.
    FillHit(hit, ColliderOf(cb.m_hitCollisionObject, cb.child, byId_), cb.m_hitPointWorld, cb.m_hitNormalWorld,
            cb.m_closestHitFraction * maxDistance);
    return true;
}

// Lists the colliders touching a sphere, each once, in the order Bullet first reported them. A
// radius that is not positive gives an empty list.
std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::uint32_t mask,
                                                   bool skipTriggers, const Rigidbody* ignoreBody) {
    FlushShapes();
    std::vector<Collider*> out;
    if (!(radius > 0)) return out;
    btSphereShape sphere(radius);
    // The probe is never added to the world, so it leaves no trace in the simulation, and it may
    // live on the stack because contactTest is done with it on return.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb({skipTriggers, ignoreBody});
    cb.probe = &probe;
    cb.m_collisionFilterMask = static_cast<int>(mask);
    cb.m_collisionFilterGroup = static_cast<int>(layers::kAll);
    dynamics_->contactTest(&probe, cb);
    for (auto [object, index] : cb.hits) {
        Collider* c = ColliderOf(object, index, byId_);
        // A collider with several contact points or triangles appears repeatedly in hits, and
        // contacts that map to no collider come back null.
        if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
}

}  // namespace vd
