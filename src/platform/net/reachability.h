#pragma once
// Whether the device can reach the internet, as a phone reports it: a network the traffic can
// leave by, not a promise that any one server answers. Read on the main thread; never blocks.
#include <string_view>

namespace vd {

enum class NetworkMode { Auto, Online, Offline };

class Reachability {
public:
    // Online and Offline fix the answer (the desktop host's config, tests); Auto looks at the
    // machine's routes, checked again every few seconds on a thread of its own.
    static void SetMode(NetworkMode mode);
    static NetworkMode mode();
    static bool IsReachable();
    static void Shutdown();

    // "online", "offline", "auto"; anything else is Auto.
    static NetworkMode ParseMode(std::string_view text);
    // The check Auto runs, on the text of /proc/net/route and /proc/net/ipv6_route: is there
    // a default route through an interface other than the loopback?
    static bool HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes);
};

}  // namespace vd
