#pragma once
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace vd {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
struct PointerEventData;

// The per-frame hooks. The world calls each only on the components whose class overrides it, so
// the thousands of renderers and colliders of a map cost nothing per frame.
enum FrameHook : unsigned {
    kHookFixedUpdate = 1,
    kHookUpdate = 2,
    kHookLateUpdate = 4,
    kHookOnGUI = 8,
    kAllFrameHooks = 15,
};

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
    // Destroy was called on it (or its object) this frame; it goes at the frame's end.
    bool destroyPending() const { return destroyPending_; }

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
    unsigned frameHooks_ = kAllFrameHooks;
};

namespace detail {
// Naming a hook through T gives a member of Component's own type unless T or a base between
// declares it. A hook that cannot be named (private, ambiguous) counts as overridden.
template <class T, FrameHook hook>
constexpr bool Declares() {
    using Base = void (Component::*)();
    if constexpr (hook == kHookFixedUpdate) {
        if constexpr (requires { &T::FixedUpdate; }) return !std::is_same_v<decltype(&T::FixedUpdate), Base>;
    } else if constexpr (hook == kHookUpdate) {
        if constexpr (requires { &T::Update; }) return !std::is_same_v<decltype(&T::Update), Base>;
    } else if constexpr (hook == kHookLateUpdate) {
        if constexpr (requires { &T::LateUpdate; }) return !std::is_same_v<decltype(&T::LateUpdate), Base>;
    } else if constexpr (hook == kHookOnGUI) {
        if constexpr (requires { &T::OnGUI; }) return !std::is_same_v<decltype(&T::OnGUI), Base>;
    }
    return true;
}
}  // namespace detail

template <class T>
constexpr unsigned FrameHooksOf() {
    return (detail::Declares<T, kHookFixedUpdate>() ? kHookFixedUpdate : 0u) |
           (detail::Declares<T, kHookUpdate>() ? kHookUpdate : 0u) |
           (detail::Declares<T, kHookLateUpdate>() ? kHookLateUpdate : 0u) |
           (detail::Declares<T, kHookOnGUI>() ? kHookOnGUI : 0u);
}

}  // namespace vd
