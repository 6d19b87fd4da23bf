#pragma once
// Handlers for the menu buttons that only ask for an advert: each writes its label and requests
// its placement, nothing else.
#include "platform/core/component.h"

namespace vd {

class AD_ButtonCilck : public Component {
public:
    void ShowGiftYS();
    void ShowStoreYS();
    void ShowQuitYS();
    void ShowSettingYS();
    void ShowGarageYS();
};

}  // namespace vd
