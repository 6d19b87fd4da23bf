#pragma once
#include <string>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace vd {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
struct PointerEventData;

// Base of every behaviour on a scene object. The world calls the hooks in the frame order;
// a component overrides only the ones it uses.
class Component {
public:
    Component() : life_(MakeLifeToken()) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an active object, and past Awake: the state in which hooks run.
    bool isActiveAndEnabled() const { return enabledCalled_; }

    template <class T> T* GetComponent() const;
    template <class T>
    Handle<T> HandleAs() {
        return Handle<T>(dynamic_cast<T*>(this), life_);
    }

    // Runs the routine up to its first wait now, then once a frame after Update until it ends,
    // this component is destroyed, its object is deactivated, or StopAllRoutines.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // A message from outside (the host) by method name, with one text argument. Returns true
    // when this component has a handler of that name.
    virtual bool OnMessage(std::string_view method, const std::string& arg) {
        (void)method;
        (void)arg;
        return false;
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(Collision& collision) { (void)collision; }
    virtual void OnBeginDrag(const PointerEventData& e) { (void)e; }
    virtual void OnDrag(const PointerEventData& e) { (void)e; }
    virtual void OnEndDrag(const PointerEventData& e) { (void)e; }

private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;
    World* world_ = nullptr;
    LifeToken life_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    int routineCount_ = 0;
};

}  // namespace vd
