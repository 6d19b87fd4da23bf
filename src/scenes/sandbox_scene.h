#pragma once
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace vd {

class World;

// A bare scene for checking the engine end to end from a script: the host (a script's
// "host send Sandbox ...") drives it, so scene loads, coins and advert requests can be
// exercised before the real screens exist.
void BuildSandboxScene(World& world);

class SandboxControl : public Component {
public:
    inline static int rewardsGranted = 0;
    static constexpr int kReward = 100;

    bool OnMessage(std::string_view method, const std::string& arg) override;
    void Reward();
};

}  // namespace vd
