/*
 * Connects the game to whichever host is installed, in two directions. Calls go straight to the
 * host and return a result, while its answers wait in a locked queue until DeliverMessages hands
 * them to scene objects by name. The host pointer and the queue share one static state, but the
 * mutex does not cover the host.
 */
#include "platform/host/host.h"

#include <deque>
#include <exception>
#include <mutex>

#include "platform/core/world.h"
#include "platform/log/log.h"

namespace vd {
namespace {

struct Message {
    std::string object, method, arg;
};

struct BridgeState {
    std::unique_ptr<Host> host;
    std::mutex mutex;  // guards the queue only: messages may be sent from host threads
    std::deque<Message> queue;
};

BridgeState& State() {
    static BridgeState s;
    return s;
}

}  // namespace

// Takes ownership and destroys the previous host, so pointers obtained earlier from host() become
// invalid.
void HostBridge::Install(std::unique_ptr<Host> host) { State().host = std::move(host); }
Host* HostBridge::host() { return State().host.get(); }

HostCallResult HostBridge::Call(std::string_view method, const std::vector<std::string>& args) {
    Host* h = host();
    if (!h) return {false, "no host activity"};
    try {
        return h->Call(method, args);
    } catch (const std::exception& e) {
        return {false, std::string("host raised: ") + e.what()};
    } catch (...) {
        return {false, "host raised an unknown error"};
    }
}

std::optional<std::string> HostBridge::Setting(std::string_view key) {
    Host* h = host();
    if (!h) return std::nullopt;
    return h->Setting(key);
}

void HostBridge::SendMessage(std::string object, std::string method, std::string arg) {
    BridgeState& s = State();
    std::lock_guard lock(s.mutex);
    s.queue.push_back({std::move(object), std::move(method), std::move(arg)});
}

std::size_t HostBridge::pendingMessages() {
    BridgeState& s = State();
    std::lock_guard lock(s.mutex);
    return s.queue.size();
}

void HostBridge::ClearMessages() {
    BridgeState& s = State();
    std::lock_guard lock(s.mutex);
    s.queue.clear();
}

void HostBridge::DeliverMessages(World& world) {
    std::deque<Message> batch;
    {
        BridgeState& s = State();
        std::lock_guard lock(s.mutex);
        // Swapping under the lock and delivering outside it lets a handler call SendMessage
        // without deadlocking. What it sends waits for the next delivery.
        batch.swap(s.queue);
    }
    for (const Message& m : batch) {
        GameObject* o = nullptr;
        // Looked up afresh for each message, because an earlier handler may have destroyed or
        // deactivated the target.
        for (const auto& candidate : world.objects()) {
            if (!candidate->destroyPending() && candidate->activeInHierarchy() && candidate->name() == m.object) {
                o = candidate.get();
                break;
            }
        }
        if (!o) {
            Log::Warning("Host message " + m.method + " for '" + m.object + "': no such object");
            continue;
        }
        bool handled = false;
        const std::size_t n = o->components().size();
        // Components added by a handler lie beyond n and miss this message; the second bound
        // guards against the list shrinking meanwhile.
        for (std::size_t i = 0; i < n && i < o->components().size(); ++i) {
            // Unlike ||, |= does not short-circuit, so later components still get the message
            // after one has handled it.
            handled |= o->components()[i]->OnMessage(m.method, m.arg);
        }
        if (!handled) Log::Warning("Host message " + m.method + " for '" + m.object + "': no handler");
    }
}

}  // namespace vd
