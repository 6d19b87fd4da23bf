/*
 * Creates one object whose component turns text messages into calls on the scene manager, the
 * money store, the adverts and the clock. OnMessage picks the action by method name and returns
 * false for what it does not handle. Rewards are counted in a static, which a script can read
 * through the probe list.
 */
#include "scenes/sandbox_scene.h"

#include <charconv>

#include "ads/ad_manager.h"
#include "platform/core/probes.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "progress/utilities.h"

namespace vd {
namespace {
// Accepts only a string that is a whole number from end to end: "12" and "-3" pass, while "", "+5"
// and "12a" fail.
bool ToInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

void BuildSandboxScene(World& world) {
    world.CreateObject("Sandbox")->AddComponent<SandboxControl>();
}

void SandboxControl::Reward() {
    ++rewardsGranted;
    Utilities::AddMoney(kReward);
}

bool SandboxControl::OnMessage(std::string_view method, const std::string& arg) {
    int n = 0;
    if (method == "LoadScene") {
        // A number is taken as a build index, any other text as a scene name.
        if (ToInt(arg, n)) SceneManager::LoadScene(n);
        else SceneManager::LoadScene(arg);
    } else if (method == "AddMoney" && ToInt(arg, n)) {
        Utilities::AddMoney(n);
    } else if (method == "RemoveMoney" && ToInt(arg, n)) {
        Utilities::RemoveMoney(n);
    } else if (method == "RequestAd" || method == "RequestAdFree") {
        auto name = ADNameFromString(arg);
        if (!name) {
            Log::Warning("Sandbox: no placement named " + arg);
            return true;
        }
        // Placements 1 to 8 pay a reward; others are shown without a callback. "RequestAd" binds
        // the reward to this component, while "RequestAdFree" uses a lambda that touches only
        // static state and so needs no living component.
        bool rewarded = static_cast<int>(*name) >= 1 && static_cast<int>(*name) <= 8;
        if (!rewarded) ADManager::ShowAD(*name);
        else if (method == "RequestAd") ADManager::ShowAD(*name, Callback(this, &SandboxControl::Reward));
        else ADManager::ShowAD(*name, Callback([] { ++rewardsGranted; Utilities::AddMoney(kReward); }));
    } else if (method == "SetTimeScale") {
        Time::SetTimeScale(std::strtof(arg.c_str(), nullptr));
    } else {
        return false;
    }
    return true;
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"SandboxControl.rewardsGranted", ValueProbe(&SandboxControl::rewardsGranted)},
};
}  // namespace

}  // namespace vd
