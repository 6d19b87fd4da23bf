#pragma once
// The enabled components of one kind, in the order they were enabled. Renderers, text meshes,
// lights and cameras join in OnEnable and leave in OnDisable, so a frame walks only what draws
// or lights instead of searching every component of the world. Members of every world are
// here; ForEachIn picks one world's. A world torn down without hooks deletes components still
// enabled, so each member's destructor also leaves the list when it is still enabled.
#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace vd {

template <class T>
class EnabledList {
public:
    void Add(T* t) { items_.push_back(t); }
    void Remove(T* t) {
        auto it = std::find(items_.begin(), items_.end(), t);
        if (it != items_.end()) items_.erase(it);
    }
    // Calls f on each member of world that is not being destroyed this frame.
    template <class F>
    void ForEachIn(const World& world, F&& f) const {
        for (T* t : items_) {
            if (&t->gameObject().world() == &world && !t->destroyPending()) f(t);
        }
    }

private:
    std::vector<T*> items_;
};

}  // namespace vd
