#pragma once
// The bridge to the host activity: the game calls host methods by name with text arguments,
// and the host answers with messages to named scene objects. Messages may come from any
// thread; they are queued and handed to the objects on the main thread at the start of a frame.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace vd {

class World;

struct HostCallResult {
    bool ok = true;
    std::string error;  // why the call failed, when it did
};

class Host {
public:
    virtual ~Host() = default;
    virtual HostCallResult Call(std::string_view method, const std::vector<std::string>& args) = 0;
    // A value the host sets for the game by name (an address the build should use instead of
    // its own, say); nothing when the host has none.
    virtual std::optional<std::string> Setting(std::string_view key) const {
        (void)key;
        return std::nullopt;
    }
};

class HostBridge {
public:
    static void Install(std::unique_ptr<Host> host);
    static Host* host();
    // Never throws; a missing host or a host that throws is reported in the result.
    static HostCallResult Call(std::string_view method, const std::vector<std::string>& args = {});
    static std::optional<std::string> Setting(std::string_view key);

    // Any thread.
    static void SendMessage(std::string object, std::string method, std::string arg);
    // Main thread: every queued message to the first active object of that name, to each of its
    // components that handles the method.
    static void DeliverMessages(World& world);
    static std::size_t pendingMessages();
    static void ClearMessages();
};

// Delivers the host's messages at the start of each frame.
class HostMessageSystem : public EngineSystem {
public:
    explicit HostMessageSystem(World& world) : world_(world) {}
    void BeginFrame() override { HostBridge::DeliverMessages(world_); }

private:
    World& world_;
};

}  // namespace vd
