#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/routine.h"

namespace vd {

// A template to copy: a builder that makes an object (with its children and components) and
// returns its root.
using Prefab = std::function<GameObject*()>;

// Holds every live object of the active scene and the survivors, in creation order, and runs
// their hooks. One world is current at a time; the free functions (GameObject::Find, Destroy,
// ...) act on it.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    void MakeCurrent();

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Builds the template under parent at a world position and rotation. Outside scene
    // creation its Awake and OnEnable run before this returns.
    GameObject* Instantiate(const Prefab& prefab, Transform* parent, const Vec3& position,
                            const Quat& rotation);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void MarkSurvivor(GameObject* object);

    GameObject* FindPath(std::string_view path, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_) {
            if (c->destroyPending_ || (!includeInactive && !c->owner_->activeInHierarchy_)) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_) {
            if (c->destroyPending_ || (!includeInactive && !c->owner_->activeInHierarchy_)) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t componentCount() const { return components_.size(); }

    // Frame phases, called by the engine in its order.
    void FlushCreated();  // Awake then OnEnable for what was made since the last flush
    void RunStarts();
    void FixedUpdate();
    void Update();
    void TickRoutines();
    void LateUpdate();
    void OnGUI();
    void RemoveDestroyed();
    // Removes every object that does not survive scene loads, at once.
    void ClearScene();

    // Used by Component.
    void StartRoutine(Component* owner, Routine routine);
    void StopRoutines(Component* owner);

private:
    friend class GameObject;
    friend class Component;
    void OnAttached(GameObject* object, Component* c);
    void UpdateActive(GameObject* object);
    void Refresh(Component* c);
    void TearDown(GameObject* object);
    void SweepRoutines();
    template <class Hook>
    void Dispatch(const std::vector<Component*>& list, Hook hook);

    struct RoutineEntry {
        Component* owner;
        Routine::Handle handle;
        bool dead;
    };

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    // The components whose class overrides each frame hook, in creation order.
    std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_, guiDrawers_;
    std::vector<GameObject*> created_;
    std::vector<Component*> startQueue_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<RoutineEntry> routines_;
    bool flushing_ = false;
    bool hasDeadRoutines_ = false;
};

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    World* w = World::Current();
    return w ? w->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    World* w = World::Current();
    return w ? w->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}
GameObject* Instantiate(const Prefab& prefab, Transform* parent, const Vec3& position,
                        const Quat& rotation);

}  // namespace vd
