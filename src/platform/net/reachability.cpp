/*
 * Answers from a cached flag whether the machine has a default route, unless a fixed mode
 * overrides it. In Auto mode the first IsReachable reads the kernel's route tables itself and
 * starts a thread, which repeats the check about every three seconds and overwrites the flag.
 * Shutdown stops that thread and clears the checked mark, so a later query starts afresh.
 */
#include "platform/net/reachability.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace vd {
namespace {

constexpr auto kRecheck = std::chrono::seconds(3);

// The atomics are read without the mutex, which is there for stopping and watcher.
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

// A file that cannot be opened gives an empty text, which HasDefaultRoute takes as no routes.
std::string ReadSmallFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    char buf[4096];
    while (in && text.size() < (1u << 20)) {
        in.read(buf, sizeof buf);
        // The last read usually comes up short and sets the fail bit, but gcount still tells how
        // many bytes arrived.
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
    // wait_for returns the predicate: false after three quiet seconds, so check again; true once
    // stopping is set.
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
        // Taken out under the lock but joined after it, since Watch needs the mutex to see
        // stopping and leave.
        watcher.swap(s.watcher);
    }
    s.wake.notify_all();
    if (watcher.joinable()) watcher.join();
    std::lock_guard lock(s.mutex);
    s.stopping = false;
    s.checked = false;
}

}  // namespace vd
