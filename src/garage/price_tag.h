#pragma once
// An item button's price until the item is owned, then "Owned" in its place: the item's lock
// icon, hidden by the purchase, tells which.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class GameObject;

class PriceTag : public Component {
public:
    Handle<GameObject> lock;   // shown while the item is not owned
    Handle<GameObject> price;  // the coin and the amount
    Handle<GameObject> owned;  // the "Owned" label

    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

private:
    void Refresh();
};

}  // namespace vd
