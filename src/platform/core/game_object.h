/*
 * Defines the scene object, which owns its components and embeds its transform. AddComponent
 * builds a component and passes it through Attach to the world; the lookups then find it by
 * dynamic_cast, and the child versions recurse through the transform's children. Child objects are
 * linked, not owned, and removal goes through the world. Active and pending flags kept here decide
 * what the lookups return.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace vd {

class World;

// Cannot be copied or moved, since its components point back at it and its transform is built from
// a reference to it.
class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Made in the current world, under parent (keeping local values), active.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // The first active object in scene order whose name, or slash path of names, matches.
    static GameObject* Find(std::string_view path);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }

    bool activeSelf() const { return activeSelf_; }
    // The combined state, kept up to date through the world's UpdateActive, whereas activeSelf is
    // only this object's own switch.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroyPending() const { return destroyPending_; }

    // The returned pointer does not own the component; the object does.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // Only here is the concrete type known, so the mask is worked out before Attach hands over
        // a plain Component. A class that overrides Update and OnGUI gets 2 | 8 = 10.
        raw->frameHooks_ = FrameHooksOf<T>();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            // A component given to Destroy stays in the list until the frame's end but is no
            // longer found, so a replacement added in the same frame is returned instead.
            if (c->destroyPending_) continue;
            // The cast also matches classes derived from T; with several matches the one attached
            // first wins.
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->destroyPending_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search for its whole subtree, not just for itself.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children()) {
            if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Lets a const object give out a handle to its mutable self; the handle carries life_ so that
    // it can tell when the object is gone.
    Handle<GameObject> handle() const { return Handle<GameObject>(const_cast<GameObject*>(this), life_); }

private:
    friend class World;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c);
    void OnParentChanged();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        // One vector is passed down the recursion, so the result lists this object's components
        // first, then each child's whole subtree in child order.
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* c : transform_.children()) c->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    Transform transform_;
    // Members are destroyed in reverse order, so the components go while transform_, name_ and
    // world_ still exist. Moving this above them would break destructors that use them.
    std::vector<std::unique_ptr<Component>> components_;
    LifeToken life_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;           // its creation has been announced (Awake may run)
    bool destroyPending_ = false;
    bool tornDown_ = false;
    bool survivor_ = false;       // kept across scene loads
};

// Defined here because the body needs the complete GameObject, which component.h only declares; a
// file that calls it must include this header.
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

// Removes the object (and its children) at the end of this frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps the object's whole hierarchy through scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace vd
