#pragma once
// A one-time hint panel: once the player dismisses it, it never shows again.
#include <string>

#include "platform/core/component.h"

namespace vd {

class GearTutor : public Component {
public:
    std::string prefsName;  // the stored key remembering that this panel was dismissed

    void OnEnable() override;
    void onPressButton();
};

}  // namespace vd
