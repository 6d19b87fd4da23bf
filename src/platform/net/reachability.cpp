#include "platform/net/reachability.h"

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace vd {
namespace {

constexpr auto kRecheck = std::chrono::seconds(3);

struct ReachState {
    std::atomic<NetworkMode> mode{NetworkMode::Auto};
    std::atomic<bool> routed{false};
    std::atomic<bool> checked{false};
    std::mutex mutex;
    std::condition_variable wake;
    std::thread watcher;
    bool stopping = false;

    // A program that never called Shutdown still ends cleanly: the watcher goes with its owner.
    ~ReachState() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (watcher.joinable()) watcher.join();
    }
};

ReachState& State() {
    static ReachState s;
    return s;
}

std::string ReadSmallFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    char buf[4096];
    while (in && text.size() < (1u << 20)) {
        in.read(buf, sizeof buf);
        text.append(buf, static_cast<std::size_t>(in.gcount()));
    }
    return text;
}

bool CheckRoutes() {
    return Reachability::HasDefaultRoute(ReadSmallFile("/proc/net/route"), ReadSmallFile("/proc/net/ipv6_route"));
}

void Watch() {
    ReachState& s = State();
    std::unique_lock lock(s.mutex);
    while (!s.wake.wait_for(lock, kRecheck, [&] { return s.stopping; })) {
        lock.unlock();
        s.routed = CheckRoutes();
        lock.lock();
    }
}

}  // namespace

void Reachability::SetMode(NetworkMode mode) { State().mode = mode; }
NetworkMode Reachability::mode() { return State().mode; }

bool Reachability::IsReachable() {
    ReachState& s = State();
    switch (s.mode.load()) {
        case NetworkMode::Online: return true;
        case NetworkMode::Offline: return false;
        case NetworkMode::Auto: break;
    }
    if (!s.checked) {
        // The first look is made here: two small files of the kernel's, read from memory in
        // microseconds. Later looks are the watcher's, so a change of network is seen.
        s.routed = CheckRoutes();
        s.checked = true;
        std::lock_guard lock(s.mutex);
        if (!s.watcher.joinable() && !s.stopping) s.watcher = std::thread(Watch);
    }
    return s.routed;
}

void Reachability::Shutdown() {
    ReachState& s = State();
    std::thread watcher;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
        watcher.swap(s.watcher);
    }
    s.wake.notify_all();
    if (watcher.joinable()) watcher.join();
    std::lock_guard lock(s.mutex);
    s.stopping = false;
    s.checked = false;
}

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
