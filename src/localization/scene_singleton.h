#pragma once
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/world.h"

namespace vd {

// A component of which at most one instance lives per process. The first request finds one in
// the loaded scene or makes an object named T::kObjectName that survives scene loads. Once it
// has been destroyed, requests yield nothing.
template <class T>
class SceneSingleton : public Component {
public:
    static T* Instance() {
        if (destroyed_) return nullptr;
        if (T* t = instance_.get()) return t;
        World* w = World::Current();
        if (!w) return nullptr;
        if (T* found = w->template FindObjectOfType<T>(true)) {
            Register(found);
            return found;
        }
        GameObject* o = w->CreateObject(T::kObjectName);
        DontDestroyOnLoad(o);
        T* made = o->AddComponent<T>();
        Register(made);
        return made;
    }
    static bool IsLive() { return !destroyed_; }
    // Back to a fresh process (tests).
    static void ResetSingleton() {
        instance_.reset();
        destroyed_ = false;
    }

protected:
    // Runs once per instance, at its wake or when a request made it, whichever comes first.
    virtual void Wake() {}
    void Awake() override { Register(static_cast<T*>(this)); }
    void OnDestroy() override {
        if (instance_.get() == this) {
            instance_.reset();
            destroyed_ = true;
        }
    }

private:
    static void Register(T* t) {
        if (!instance_) instance_ = t->template HandleAs<T>();
        SceneSingleton* s = t;
        if (!s->woken_) {
            s->woken_ = true;
            s->Wake();
        }
    }
    bool woken_ = false;
    inline static Handle<T> instance_;
    inline static bool destroyed_ = false;
};

}  // namespace vd
