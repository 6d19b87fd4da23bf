#pragma once
// A decoration of the garage: spins its object for ever, half a turn a second, and bobs an
// optional part of it up and down.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace vd {

class GameObject;

class Rotate : public Component {
public:
    Handle<GameObject> alt;

    void Start() override;
};

}  // namespace vd
