#pragma once
// Stands in for the phone's host activity on the desktop: it accepts the same calls, logs each
// as it received it, answers the panel requests from a config file, and reports a rewarded video
// as watched when told (the windowed overlay, or a script's "host video-done").
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host.h"
#include "platform/net/reachability.h"

namespace vd {

struct DesktopHostConfig {
    std::map<std::string, std::string> panelValues;  // "setEmail" -> "support@..."
    std::set<std::string> missingMethods;            // behave as a host without these methods
    bool interstitial = false;                       // show a short card for non-rewarded placements
    NetworkMode network = NetworkMode::Auto;         // "network": "online", "offline" or "auto"
    std::string promotionUrl;                        // "promotionUrl": the promotion record's address
    bool allowHttp = false;                          // "allowHttp": the promotion may come over plain http

    // A missing path gives the defaults; a file that cannot be read or parsed is logged and
    // gives the defaults too.
    static DesktopHostConfig Load(const std::string& path);
    // The text of a config file; `path` names it in the log lines.
    static DesktopHostConfig Parse(std::string_view text, const std::string& path);
    static constexpr std::uintmax_t kMaxBytes = 64 * 1024;
};

// The host methods a program calls, as it names them: the desktop host knows these and no
// others, as a phone's host would.
struct HostMethods {
    std::vector<std::string> rewarded;       // videos that grant something once watched
    std::vector<std::string> plain;          // adverts and buttons the host may show
    std::vector<std::string> panelRequests;  // (object, reply method, test value), answered by message
    std::string rewardObject, rewardMethod;  // the message that reports a watched video
};

class DesktopHost : public Host {
public:
    explicit DesktopHost(DesktopHostConfig config = {}, HostMethods methods = {})
        : config_(std::move(config)), methods_(std::move(methods)) {}
    HostCallResult Call(std::string_view method, const std::vector<std::string>& args) override;
    // "promotionUrl" when the config names one; "allowHttp" is "true" when the config allows it.
    std::optional<std::string> Setting(std::string_view key) const override;

    bool IsRewarded(std::string_view method) const;
    bool IsKnownMethod(std::string_view method) const;

    // The player watched the rewarded video to its end.
    void FinishRewardedVideo();
    // The player closed it early: nothing is granted.
    void AbandonRewardedVideo();
    const std::optional<std::string>& pendingRewarded() const { return pendingRewarded_; }
    const DesktopHostConfig& config() const { return config_; }

    // The overlay listens here to show a stand-in advert.
    std::function<void(const std::string& placement, bool rewarded)> onAdvert;

private:
    DesktopHostConfig config_;
    HostMethods methods_;
    std::optional<std::string> pendingRewarded_;
};

}  // namespace vd
