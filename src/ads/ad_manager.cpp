#include "ads/ad_manager.h"

#include "platform/core/probes.h"
#include "platform/core/game_object.h"
#include "platform/host/host.h"
#include "platform/log/log.h"

namespace vd {
namespace {

constexpr std::array<std::string_view, ADManager::kADNameCount> kNames = {
    "None", "ShowVideo_GetGift", "ShowVideo_UnlockMode1", "ShowVideo_UnlockMode2",
    "ShowVideo_UnlockMode3", "ShowVideo_UnlockMode4", "ShowVideo_BuyMoney", "ShowVideo_SkipLevel",
    "ShowVideo_DoubleReward", "ShowGift", "ShowStore", "ShowQuitBtn", "ShowSettingBtn", "ShowGarage",
    "ShowPlayBtn", "ShowBack", "ShowSelectMode", "ShowRestart", "ShowPause", "Show30sYS",
    "ShowCameraChange", "ShowWinAndLose", "ShowHome", "ShowItemBtn",
};

}  // namespace

std::string_view ADNameToString(ADManager::ADName name) {
    auto i = static_cast<std::size_t>(name);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

std::optional<ADManager::ADName> ADNameFromString(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<ADManager::ADName>(i);
    }
    return std::nullopt;
}

void ADManager::ShowAD(ADName adName, Callback callback) {
    if (adName == ADName::None) return;
    if (!instance) CreateInstance();
    currentAD = adName;
    // Stored before the host hears of it: a host may report completion from inside the call.
    SetCallBack(adName, std::move(callback));
    ShowAD(ADNameToString(adName));
}

void ADManager::ShowAD(std::string_view adName) {
    Log::Info("ShowAD:" + std::string(adName));
    // A failed call counts as made; the game goes on without the advert.
    (void)HostBridge::Call(adName, {});
}

void ADManager::SetCallBack(ADName adName, Callback callback) {
    if (!callBackDictionary) InitCallBacks();
    (*callBackDictionary)[adName] = std::move(callback);
}

void ADManager::InitCallBacks() {
    callBackDictionary.emplace();
    for (int i = 0; i < kADNameCount; ++i) (*callBackDictionary)[static_cast<ADName>(i)] = Callback();
}

void ADManager::CreateInstance() {
    GameObject* o = GameObject::Create("ADManager");
    if (!o) return;
    ADManager* bridge = o->AddComponent<ADManager>();
    instance = bridge->HandleAs<ADManager>();
    InitCallBacks();
    // At once, not only at Start: a request made just before a scene load must not lose it.
    DontDestroyOnLoad(o);
}

void ADManager::ResetShared() {
    instance.reset();
    currentAD = ADName::None;
    callBackDictionary.reset();
}

void ADManager::Video_CallBack() {
    Log::Info("视频回调");
    if (!callBackDictionary) InitCallBacks();
    auto it = callBackDictionary->find(currentAD);
    if (it == callBackDictionary->end() || !it->second) return;
    // The entry stays: a second report runs it again, as the host contract allows.
    if (it->second.ownerGone()) {
        Log::Warning("Reward for " + std::string(ADNameToString(currentAD)) +
                     " dropped: the screen that asked for it is gone");
        return;
    }
    Callback run = it->second;  // the callback may replace its own entry
    run();
}

void ADManager::Awake() {
    if (!instance) instance = HandleAs<ADManager>();
}

void ADManager::Start() {
    if (!callBackDictionary) InitCallBacks();
    DontDestroyOnLoad(&gameObject());
}

bool ADManager::OnMessage(std::string_view method, const std::string& arg) {
    (void)arg;
    if (method != "Video_CallBack") return false;
    Video_CallBack();
    return true;
}

HostMethods GameHostMethods() {
    HostMethods m;
    for (int i = 1; i < ADManager::kADNameCount; ++i) {
        auto name = static_cast<ADManager::ADName>(i);
        bool rewarded = name <= ADManager::ADName::ShowVideo_DoubleReward;
        (rewarded ? m.rewarded : m.plain).emplace_back(ADNameToString(name));
    }
    for (const char* button : {"MoreGame", "Policy", "Zhuxiao"}) m.plain.emplace_back(button);
    m.panelRequests = {"SetEmail", "SetMoreGame", "SetPolicy", "SetZhuxiao"};
    m.rewardObject = "ADManager";
    m.rewardMethod = "Video_CallBack";
    return m;
}

namespace {
// What scripts read of this file's classes by name.
const ProbeList kProbes{
    {"ADManager.currentAD", [] { return std::optional<std::string>(ADNameToString(ADManager::currentAD)); }},
    {"ADManager.instance", [] { return std::optional<std::string>(ProbeText(static_cast<bool>(ADManager::instance))); }},
};
}  // namespace

}  // namespace vd
