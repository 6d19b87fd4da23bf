#pragma once
// A coin label that reads the balance each time it comes into view: the coin store opens from
// the garage, the map cards and the menu, and shows what the player has whichever way it came.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class Text;

class CoinBalance : public Component {
public:
    Handle<Text> label;
    void OnEnable() override;
};

}  // namespace vd
