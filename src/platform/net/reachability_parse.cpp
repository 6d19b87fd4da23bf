#include "platform/net/reachability.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace vd {

NetworkMode Reachability::ParseMode(std::string_view text) {
    if (text == "online") return NetworkMode::Online;
    if (text == "offline") return NetworkMode::Offline;
    return NetworkMode::Auto;
}

bool Reachability::HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes) {
    // IPv4: "Iface Destination Gateway Flags ..." with hex fields; a default route has
    // destination 00000000 and the up flag (0x1).
    std::istringstream v4{std::string(ipv4Routes)};
    std::string line;
    std::getline(v4, line);  // the heading
    while (std::getline(v4, line)) {
        std::istringstream f(line);
        std::string iface, dest, gateway, flags;
        if (!(f >> iface >> dest >> gateway >> flags)) continue;
        if (iface == "lo" || dest != "00000000") continue;
        unsigned long bits = std::strtoul(flags.c_str(), nullptr, 16);
        if (bits & 0x1) return true;
    }
    // IPv6: "dest destlen src srclen nexthop metric refcnt use flags iface"; default is ::/0.
    std::istringstream v6{std::string(ipv6Routes)};
    while (std::getline(v6, line)) {
        std::istringstream f(line);
        std::string dest, destLen, src, srcLen, nextHop, metric, refs, use, flags, iface;
        if (!(f >> dest >> destLen >> src >> srcLen >> nextHop >> metric >> refs >> use >> flags >> iface)) continue;
        if (iface == "lo" || destLen != "00" || dest != std::string(32, '0')) continue;
        unsigned long bits = std::strtoul(flags.c_str(), nullptr, 16);
        // Up, and not a reject route (RTF_REJECT 0x0200), which the kernel lists for "no route".
        if ((bits & 0x1) && !(bits & 0x0200)) return true;
    }
    return false;
}

}  // namespace vd
