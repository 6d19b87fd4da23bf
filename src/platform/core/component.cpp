/*
 * Passes a component's lookups to its owning object, and its enabling and routines to the world.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace vd {

// owner_ is still null while a component is being constructed, so constructors must not use
// transform() or name().
Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (world_) world_->Refresh(this);
}

// Without a world the routine is discarded, not kept for later.
void Component::StartRoutine(Routine routine) {
    if (world_) world_->StartRoutine(this, std::move(routine));
}

void Component::StopAllRoutines() {
    if (world_) world_->StopRoutines(this);
}

}  // namespace vd
