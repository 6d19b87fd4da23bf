#pragma once
#include <array>

#include "platform/core/handle.h"

namespace vd {

class GameObject;

// The four rim objects of one rim style on a car, one per wheel (front left, front right,
// rear left, rear right).
struct FourJants {
    std::array<Handle<GameObject>, 4> jant;
};

}  // namespace vd
