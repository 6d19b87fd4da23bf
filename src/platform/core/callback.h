#pragma once
// A parameterless action, optionally bound to an owner. When the owner is destroyed before the
// action runs, the action is dropped instead of touching freed memory. Free closures (no owner)
// always run; they carry what they need by value.
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/core/component.h"

namespace vd {

class Callback {
public:
    Callback() = default;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback> &&
                                                std::is_invocable_v<F&>>>
    Callback(F fn) : fn_(std::move(fn)) {}
    template <class C>
    Callback(C* owner, void (C::*method)())
        : owner_(owner ? owner->template HandleAs<Component>() : Handle<Component>()),
          fn_(owner ? std::function<void()>([owner, method] { (owner->*method)(); }) : nullptr) {}
    template <class F>
    static Callback Bound(Component* owner, F fn) {
        Callback c(std::function<void()>(std::move(fn)));
        if (owner) c.owner_ = owner->HandleAs<Component>();
        return c;
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool ownerGone() const { return owner_.bound() && !owner_.get(); }

    // Runs the action; returns false when there was none or its owner is gone.
    bool operator()() const {
        if (!fn_ || ownerGone()) return false;
        fn_();
        return true;
    }

private:
    Handle<Component> owner_;
    std::function<void()> fn_;
};

}  // namespace vd
