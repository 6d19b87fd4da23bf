/*
 * Owns the game objects and drives their components' hooks, routines and removal. New objects wait
 * in created_ until FlushCreated marks them live; Refresh then calls Awake and OnEnable and queues
 * Start, which RunStarts delivers. Dispatch passes frame hooks only to components that are
 * enabled, started and not marked for destruction. Destroy just marks and queues, and
 * RemoveDestroyed does the removal later. Several lists hold plain pointers to components, so
 * these must be dropped from the lists before the memory is freed.
 */
#include "platform/core/world.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/log/log.h"

namespace vd {
namespace {
// The first world built becomes current; later ones must ask through MakeCurrent.
World* g_current = nullptr;

// "Room/Lamp" matches an object Lamp whose parent is Room, at any depth, because parents above the
// first segment are not checked.
bool PathMatches(const GameObject& o, std::string_view path) {
    // The path is matched from its last segment upwards through the parents.
    const GameObject* at = &o;
    while (true) {
        std::size_t slash = path.rfind('/');
        std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (at->name() != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        Transform* p = at->transform().parent();
        if (!p) return false;
        at = &p->gameObject();
    }
}
}  // namespace

World::World() {
    if (!g_current) g_current = this;
}

World::~World() {
    // Coroutine frames go first, while the components their locals may refer to still exist.
    for (RoutineEntry& r : routines_) r.handle.destroy();
    routines_.clear();
    // Objects go without hooks: the process (or test) is ending this world.
    objects_.clear();
    if (g_current == this) g_current = nullptr;
}

World* World::Current() { return g_current; }
void World::MakeCurrent() { g_current = this; }

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = objects_.back().get();
    if (parent) {
        o->transform_.SetParent(&parent->transform_, false);
    }
    // No hook runs yet, so the caller can attach components and set values before Awake.
    created_.push_back(o);
    return o;
}

GameObject* World::Instantiate(const Prefab& prefab, Transform* parent, const Vec3& position,
                               const Quat& rotation) {
    if (!prefab) return nullptr;
    GameObject* o = prefab();
    if (!o) return nullptr;
    // The parent is set first because SetPose takes a world pose and converts it through the
    // parent.
    if (parent) o->transform_.SetParent(parent, false);
    o->transform_.SetPose(position, rotation);
    // During a flush the running pass reaches the new object itself, so its hooks may not have run
    // when this returns.
    if (!flushing_) FlushCreated();
    return o;
}

void World::OnAttached(GameObject* object, Component* c) {
    c->owner_ = object;
    c->world_ = this;
    components_.push_back(c);
    if (c->frameHooks_ & kHookFixedUpdate) fixedUpdaters_.push_back(c);
    if (c->frameHooks_ & kHookUpdate) updaters_.push_back(c);
    if (c->frameHooks_ & kHookLateUpdate) lateUpdaters_.push_back(c);
    if (c->frameHooks_ & kHookOnGUI) guiDrawers_.push_back(c);
    // An object that is already live goes through the flush again so the new component gets its
    // Awake. For its older components Refresh finds nothing changed and calls nothing.
    if (object->live_) created_.push_back(object);
}

// Brings a component's hooks into line with its current state, and can be called repeatedly. Each
// flag is set before its hook runs, so a hook that leads back here does not fire twice. Awake
// needs only an active object, while OnEnable also needs the component enabled.
void World::Refresh(Component* c) {
    GameObject* o = c->owner_;
    if (!o->live_) return;
    if (!o->activeInHierarchy_ || c->destroyPending_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        return;
    }
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Worked out afresh because Awake may have disabled or destroyed the component, or deactivated
    // its object.
    bool want = o->activeInHierarchy_ && c->enabled_ && !c->destroyPending_;
    if (want && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
        // Start is queued once in a component's life; enabling it again later brings only
        // OnEnable.
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.push_back(c);
        }
    } else if (!want && c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

void World::UpdateActive(GameObject* o) {
    bool parentActive = o->transform_.parent() ? o->transform_.parent()->gameObject().activeInHierarchy_ : true;
    bool now = o->activeSelf_ && parentActive;
    // Children depend on this object only through activeInHierarchy_, so if that is unchanged the
    // whole subtree below can be skipped.
    if (now == o->activeInHierarchy_) return;
    o->activeInHierarchy_ = now;
    if (o->live_) {
        // Indexed, with the size read each time, because a hook may add components and move the
        // array.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            Refresh(c);
            if (!now) StopRoutines(c);
        }
    }
    // A copy, since hooks further down may change the parent links while this loop runs.
    std::vector<Transform*> children = o->transform_.children();
    for (Transform* t : children) UpdateActive(&t->gameObject());
}

void World::FlushCreated() {
    // A nested call leaves its objects to the outer pass, whose loop reads the size of created_
    // anew each time.
    if (flushing_) return;
    flushing_ = true;
    // Objects made by a hook in here join the same pass, still in creation order.
    for (std::size_t i = 0; i < created_.size(); ++i) {
        GameObject* o = created_[i];
        if (o->destroyPending_) continue;
        o->live_ = true;
        // The object is live now but stays without Awake until UpdateActive finds it active.
        if (!o->activeInHierarchy_) continue;
        for (std::size_t k = 0; k < o->components_.size(); ++k) Refresh(o->components_[k].get());
    }
    created_.clear();
    flushing_ = false;
}

// Calls Start on queued components, and repeats while those calls bring in new ones, so objects
// made in a Start are started in the same call.
void World::RunStarts() {
    FlushCreated();
    while (!startQueue_.empty()) {
        std::vector<Component*> queue;
        queue.swap(startQueue_);
        std::vector<Component*> later;
        for (Component* c : queue) {
            if (c->destroyPending_) {
                c->startQueued_ = false;
                continue;
            }
            if (!c->enabledCalled_) {
                // startQueued_ stays true, so Refresh will not add a second entry when the
                // component is enabled again.
                later.push_back(c);  // disabled before its first frame: starts when enabled
                continue;
            }
            c->startQueued_ = false;
            c->started_ = true;
            c->Start();
        }
        FlushCreated();
        // Measured before the disabled ones are put back; counting them would keep the loop
        // running for as long as one stayed disabled.
        bool more = !startQueue_.empty();
        startQueue_.insert(startQueue_.end(), later.begin(), later.end());
        if (!more) break;
    }
}

template <class Hook>
void World::Dispatch(const std::vector<Component*>& list, Hook hook) {
    // Components added during the pass wait for the next one (they have not started yet).
    // Indexing, not iterators: a hook may add components and so grow the list.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Tested just before each call because an earlier hook in this pass may have disabled or
        // destroyed the component.
        if (c->enabledCalled_ && c->started_ && !c->destroyPending_) hook(c);
    }
}

void World::FixedUpdate() { Dispatch(fixedUpdaters_, [](Component* c) { c->FixedUpdate(); }); }
void World::Update() { Dispatch(updaters_, [](Component* c) { c->Update(); }); }
void World::LateUpdate() { Dispatch(lateUpdaters_, [](Component* c) { c->LateUpdate(); }); }
void World::OnGUI() { Dispatch(guiDrawers_, [](Component* c) { c->OnGUI(); }); }

// Takes over the coroutine frame and runs it at once up to its first co_await; TickRoutines does
// the rest.
void World::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (!owner->owner_ || !owner->owner_->activeInHierarchy_ || owner->destroyPending_) {
        h.destroy();  // an inactive object runs no routines
        return;
    }
    routines_.push_back({owner, h, false});
    ++owner->routineCount_;
    // An index and not a reference, because the routine may start others while it runs and so move
    // the table.
    std::size_t index = routines_.size() - 1;
    h.resume();
    // If the routine stopped its owner's routines while running, the entry is already dead and the
    // count already 0; lowering it again would make it negative.
    if (h.done() && !routines_[index].dead) {
        routines_[index].dead = true;
        --owner->routineCount_;
        hasDeadRoutines_ = true;
    }
}

void World::StopRoutines(Component* owner) {
    if (owner->routineCount_ == 0) return;
    for (RoutineEntry& r : routines_) {
        // Only marked here: the routine may be the one running right now, and its frame must
        // outlive the call. SweepRoutines frees it.
        if (r.owner == owner && !r.dead) r.dead = true;
    }
    owner->routineCount_ = 0;
    hasDeadRoutines_ = true;
}

void World::TickRoutines() {
    // Routines started during this pass have already run up to their first wait, so they are left
    // for the next tick.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (routines_[i].dead) continue;
        Routine::Handle h = routines_[i].handle;
        auto& p = h.promise();
        bool ready = false;
        switch (p.wait) {
            case Routine::Wait::Frame: ready = true; break;
            case Routine::Wait::GameTime: ready = Time::time() >= p.until; break;
            case Routine::Wait::RealTime: ready = Time::unscaledTime() >= p.until; break;
            // An empty condition counts as met, since calling an empty function would throw.
            case Routine::Wait::Condition: ready = !p.condition || p.condition(); break;
        }
        if (!ready) continue;
        h.resume();
        if (h.done() && !routines_[i].dead) {
            routines_[i].dead = true;
            --routines_[i].owner->routineCount_;
            hasDeadRoutines_ = true;
        }
    }
    SweepRoutines();
}

void World::SweepRoutines() {
    if (!hasDeadRoutines_) return;
    // Cleared before the frames are destroyed, so a destructor that stops more routines can set it
    // again for the next sweep.
    hasDeadRoutines_ = false;
    std::vector<Routine::Handle> dead;
    std::erase_if(routines_, [&](const RoutineEntry& r) {
        if (r.dead) dead.push_back(r.handle);
        return r.dead;
    });
    // Destroyed after the table is consistent: a frame's locals may run destructors that log.
    for (Routine::Handle h : dead) h.destroy();
}

// Marks the whole subtree at once but queues only its top, as TearDown reaches the children by
// itself. Nothing is freed here, so pointers held by the caller stay valid until the removal.
void World::Destroy(GameObject* o) {
    if (!o || o->destroyPending_ || o->world_ != this) return;
    std::vector<GameObject*> stack{o};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyPending_ = true;
        for (auto& c : g->components_) c->destroyPending_ = true;
        for (Transform* t : g->transform_.children()) stack.push_back(&t->gameObject());
    }
    destroyQueue_.push_back(o);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyPending_ || c->world_ != this) return;
    c->destroyPending_ = true;
    componentDestroyQueue_.push_back(c);
}

void World::MarkSurvivor(GameObject* o) {
    if (!o) return;
    // The mark goes on the root because ClearScene looks only at roots; the rest of that tree
    // survives with it.
    o->transform_.root()->gameObject().survivor_ = true;
}

void World::TearDown(GameObject* o) {
    // A child destroyed before its parent is queued on its own and also reached through the
    // parent; its hooks must run once.
    if (o->tornDown_) return;
    o->tornDown_ = true;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        c->destroyPending_ = true;
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        // A component that never had Awake gets no OnDestroy either.
        if (c->awoken_) c->OnDestroy();
        StopRoutines(c);
    }
    std::vector<Transform*> children = o->transform_.children();
    for (Transform* t : children) TearDown(&t->gameObject());
}

void World::RemoveDestroyed() {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) {
        SweepRoutines();
        return;
    }
    // Hooks below may destroy more; keep going until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            if (c->owner_->destroyPending_) continue;  // goes with its object
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            StopRoutines(c);
        }
        std::vector<GameObject*> objs;
        objs.swap(destroyQueue_);
        for (GameObject* o : objs) TearDown(o);
        SweepRoutines();

        // Now nothing can reach the doomed: drop them from every list, then free them.
        auto doomed = [](const Component* c) { return c->destroyPending_; };
        std::erase_if(components_, doomed);
        for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_, &guiDrawers_}) std::erase_if(*list, doomed);
        std::erase_if(startQueue_, doomed);
        std::erase_if(created_, [](const GameObject* o) { return o->destroyPending_; });
        for (Component* c : comps) {
            // Components of a destroyed object are freed along with it; only those leaving a
            // surviving object are erased one by one.
            if (c->owner_->destroyPending_) continue;
            auto& list = c->owner_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        // Unlinked before being freed, so a parent that lives on keeps no pointer to a dead child.
        for (GameObject* o : objs) o->transform_.DetachFromParent();
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyPending_; });
    }
}

void World::ClearScene() {
    for (const auto& o : objects_) {
        // Destroying a root takes its children too. Destroy only marks and queues, so objects_
        // does not change under this loop.
        if (o->transform_.parent() == nullptr && !o->survivor_ && !o->destroyPending_) Destroy(o.get());
    }
    RemoveDestroyed();
}

GameObject* World::FindPath(std::string_view path, bool includeInactive) const {
    if (path.empty()) return nullptr;
    // objects_ keeps creation order, so among several matches the oldest object wins.
    for (const auto& o : objects_) {
        if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        if (PathMatches(*o, path)) return o.get();
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (!o->destroyPending_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (!o->destroyPending_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    }
    return out;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent, const Vec3& position,
                        const Quat& rotation) {
    World* w = World::Current();
    // Gives null when no world is current, as well as when the prefab is empty or makes nothing.
    return w ? w->Instantiate(prefab, parent, position, rotation) : nullptr;
}

}  // namespace vd
