/*
 * Swaps the price and the owned label by the lock's own active flag; a missing lock counts as not
 * owned.
 */
#include "garage/price_tag.h"

#include "platform/core/game_object.h"

namespace vd {

void PriceTag::Refresh() {
    GameObject* l = lock.get();
    const bool isOwned = l && !l->activeSelf();
    if (GameObject* p = price.get(); p && p->activeSelf() == isOwned) p->SetActive(!isOwned);
    if (GameObject* o = owned.get(); o && o->activeSelf() != isOwned) o->SetActive(isOwned);
}

}  // namespace vd
