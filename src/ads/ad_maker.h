#pragma once
// Dropped onto any scene object to request a placement at a chosen moment: when it starts,
// each time it is enabled (a panel shown again asks again), or on every click of the object's
// button.
#include <cstdint>

#include "ads/ad_manager.h"
#include "platform/core/component.h"

namespace vd {

class ADMaker : public Component {
public:
    enum class ADShowPoint : std::int32_t { Start = 0, Enable = 1, Click = 2 };

    ADShowPoint ShowTime = ADShowPoint::Enable;
    ADManager::ADName AD = ADManager::ADName::None;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
};

}  // namespace vd
