#pragma once
#include "platform/core/component.h"

namespace vd {

// The main menu controller. The city maps read its two mode flags to know which of their
// controllers to run.
class Menu : public Component {
public:
    inline static bool career = false;
    inline static bool checkpoint = false;
};

}  // namespace vd
