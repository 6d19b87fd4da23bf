#pragma once
// The one bridge between the game and the host's advert layer. Every placement request goes
// through ShowAD; a rewarded placement keeps its completion callback until the host reports the
// video as watched (Video_CallBack on the object "ADManager").
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/host/desktop_host.h"

namespace vd {

class ADManager : public Component {
public:
    enum class ADName : std::int32_t {
        None = 0,
        ShowVideo_GetGift = 1,
        ShowVideo_UnlockMode1 = 2,
        ShowVideo_UnlockMode2 = 3,
        ShowVideo_UnlockMode3 = 4,
        ShowVideo_UnlockMode4 = 5,
        ShowVideo_BuyMoney = 6,
        ShowVideo_SkipLevel = 7,
        ShowVideo_DoubleReward = 8,
        ShowGift = 9,
        ShowStore = 10,
        ShowQuitBtn = 11,
        ShowSettingBtn = 12,
        ShowGarage = 13,
        ShowPlayBtn = 14,
        ShowBack = 15,
        ShowSelectMode = 16,
        ShowRestart = 17,
        ShowPause = 18,
        Show30sYS = 19,
        ShowCameraChange = 20,
        ShowWinAndLose = 21,
        ShowHome = 22,
        ShowItemBtn = 23,
    };
    static constexpr int kADNameCount = 24;

    inline static Handle<ADManager> instance;
    inline static ADName currentAD = ADName::None;
    inline static std::optional<std::map<ADName, Callback>> callBackDictionary;

    static void ShowAD(ADName adName, Callback callback = {});
    static void ShowAD(std::string_view adName);
    static void SetCallBack(ADName adName, Callback callback);
    static void InitCallBacks();
    static void CreateInstance();

    // Back to a fresh process: no bridge, no table, nothing requested.
    static void ResetShared();

    void Video_CallBack();

    void Awake() override;
    void Start() override;
    bool OnMessage(std::string_view method, const std::string& arg) override;
};

std::string_view ADNameToString(ADManager::ADName name);
// Every host method the game calls, for a host that stands in for the phone's: the placements
// above, the host-configured panels' requests and buttons, and the watched-video message.
HostMethods GameHostMethods();
std::optional<ADManager::ADName> ADNameFromString(std::string_view name);

}  // namespace vd
